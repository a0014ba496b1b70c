#pragma once
// One avatar in the town, the player's own or another player's: its figure
// is built from a costume string (rebuilt only when that text changes),
// another player's avatar walks toward the position the server reported, and
// the nickname shows under it. Its position is the node's local position in
// town coordinates, plus a depth kept here (the node tree is flat).
//
// While it moves, the body steps: it bobs up and down, and leans into each
// step with a little squash and stretch, facing the way it goes (mirrored
// for left); at rest it stands still in its last facing, so a town at rest
// draws nothing new.

#include <string>

#include "client/town/LobbyCharData.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {
class Label;
class Node;
class Panel;
class Sprite;
}  // namespace engine

namespace stylist {

class CharSlot;
class InUICharSortingController_Lobby;

class LobbyCharSlot2 : public engine::Component {
    ENGINE_COMPONENT(LobbyCharSlot2)
  public:
    static constexpr float kWalkStep = 10.0f;
    static constexpr float kSnapDistance = 1.0f;
    static constexpr float kMovingThreshold = 0.1f;
    static constexpr float kChatSeconds = 2.0f;
    // One step every 6 frames (a stride of two steps in 0.4 s at 30 frames a second).
    static constexpr float kStepPhasePerFrame = 3.14159265f / 6.0f;
    static constexpr float kBobHeight = 6.0f;
    static constexpr float kSquash = 0.04f;
    // More than this in one frame is a jump, not a step (the own walk is 14, another's 10 a frame).
    static constexpr float kLongestStride = 30.0f;
    // Room left and right of the name on its plate, together.
    static constexpr float kPlatePadding = 20.0f;

    LobbyCharSlot2() = default;
    // A copy is a fresh avatar: its own record, nothing built yet.
    LobbyCharSlot2(const LobbyCharSlot2& other)
        : engine::Component(other),
          m_InUICharSortingController(other.m_InUICharSortingController),
          m_CharSlot(other.m_CharSlot),
          m_NickNameLabel(other.m_NickNameLabel),
          m_ChatRoot(other.m_ChatRoot),
          m_ChatLabel(other.m_ChatLabel),
          m_Body(other.m_Body),
          m_Tag(other.m_Tag),
          m_NamePlate(other.m_NamePlate) {}

    bool m_isUse = false;
    // Set with the avatar template.
    InUICharSortingController_Lobby* m_InUICharSortingController = nullptr;
    CharSlot* m_CharSlot = nullptr;
    engine::Label* m_NickNameLabel = nullptr;
    engine::Node* m_ChatRoot = nullptr;
    engine::Label* m_ChatLabel = nullptr;
    // What steps and turns: the figure's parent, its origin at the feet.
    engine::Node* m_Body = nullptr;
    // The name and the talk bubble, in a panel of their own above every figure.
    engine::Panel* m_Tag = nullptr;
    // The plate behind the name, fitted to it.
    engine::Sprite* m_NamePlate = nullptr;

    LobbyCharData m_LobbyCharData;
    LobbyVec3 vOldPos;
    bool m_isMyChar = false;
    bool m_isMoving = false;
    // +1 facing right, -1 facing left.
    int m_Facing = 1;
    // Where the step cycle is: 0 at rest.
    float m_StepPhase = 0.0f;
    std::string m_iLastModelingDeckString;

    // The name plate's box in the town (before the manager moves it clear of others).
    engine::Rect NameBox() const;
    // Writes the nickname and fits the plate to it.
    void ShowName(const std::string& name);

    void SetData(const LobbyCharData& data);
    // Back to the pool: figure removed, hidden, sorter stopped.
    void Disable();
    void ShowChatMessage(const std::string& text);
    void Hide();

    void UpdateModeling();
    void OtherUserMove();
    void ChangeMoveAni();

    // The avatar's current position in town coordinates.
    LobbyVec3 Position() const;
    void SetPosition(LobbyVec3 position);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Update() override;

  private:
    // Poses the body for the step phase and the facing.
    void PoseBody();
    float m_Depth = 0.0f;
};

}  // namespace stylist
