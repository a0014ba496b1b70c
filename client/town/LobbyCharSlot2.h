#pragma once
// One avatar in the town, the player's own or another player's: its figure
// is built from a costume string (rebuilt only when that text changes),
// another player's avatar walks toward the position the server reported, and
// the nickname shows under it. Its position is the node's local position in
// town coordinates, plus a depth kept here (the node tree is flat).

#include <string>

#include "client/town/LobbyCharData.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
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

    LobbyCharSlot2() = default;
    // A copy is a fresh avatar: its own record, nothing built yet.
    LobbyCharSlot2(const LobbyCharSlot2& other)
        : engine::Component(other),
          m_InUICharSortingController(other.m_InUICharSortingController),
          m_CharSlot(other.m_CharSlot),
          m_NickNameLabel(other.m_NickNameLabel),
          m_ChatRoot(other.m_ChatRoot),
          m_ChatLabel(other.m_ChatLabel) {}

    bool m_isUse = false;
    // Set with the avatar template.
    InUICharSortingController_Lobby* m_InUICharSortingController = nullptr;
    CharSlot* m_CharSlot = nullptr;
    engine::Label* m_NickNameLabel = nullptr;
    engine::Node* m_ChatRoot = nullptr;
    engine::Label* m_ChatLabel = nullptr;

    LobbyCharData m_LobbyCharData;
    LobbyVec3 vOldPos;
    bool m_isMyChar = false;
    bool m_isMoving = false;
    std::string m_iLastModelingDeckString;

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
    float m_Depth = 0.0f;
};

}  // namespace stylist
