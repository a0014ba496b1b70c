#pragma once
// The town lobby: the player's own avatar, steered by the on-screen stick,
// and a pool of avatars for the other players in the town. While the town
// window is shown it reports the player's position every 5 seconds; each
// answer lists everyone in the town and sets the server clock, and the pool
// follows it (newcomers get an avatar, known ones walk to their new target,
// those no longer listed are hidden).

#include <array>
#include <string>
#include <vector>

#include "client/town/LobbyCharData.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"
#include "engine/core/Types.h"
#include "protocol/TownArea.h"

namespace engine {
class Node;
}

namespace stylist {

class LobbyCharSlot2;
class UIJoystick;

class LobbyCharManager : public engine::Component {
    ENGINE_COMPONENT(LobbyCharManager)
  public:
    static constexpr float kReportPeriod = 5.0f;
    // An avatar not updated for longer than this jumps to its new position.
    static constexpr float kStaleSeconds = 6.0f;
    // Town units per frame at full deflection (the frame rate is fixed at 30).
    static constexpr float kWalkStep = 14.0f;
    // The walkable area, both ends included (the server keeps the same one).
    static constexpr float kMinX = protocol::town::kMinX;
    static constexpr float kMaxX = protocol::town::kMaxX;
    static constexpr float kMinY = protocol::town::kMinY;
    static constexpr float kMaxY = protocol::town::kMaxY;
    // Other players shown at most: the nearest ones of an answer.
    static constexpr std::size_t kMaxShown = protocol::town::kDefaultMaxPlayers;
    // Name tags draw in panels of these depths, the nearest avatar's highest;
    // the town's controls lie above them all.
    static constexpr int kTagDepthBase = 11;
    // A name pushed clear of nearer ones rises at most this far, this far above them.
    static constexpr float kMaxTagLift = 84.0f;
    static constexpr float kTagGap = 2.0f;

    // Set with the layout.
    engine::Node* m_LobbyWorldRoot = nullptr;
    engine::Node* m_OtherCharObjRoot = nullptr;
    engine::Node* m_SlotPrefab = nullptr;
    LobbyCharSlot2* m_MyLobbyChar = nullptr;
    UIJoystick* m_Joystick = nullptr;
    engine::Node* m_Town0BuildRoot = nullptr;
    engine::Node* m_Town1BuildRoot = nullptr;
    engine::Node* m_Town2BuildRoot = nullptr;

    // In creation order; never shrinks.
    std::vector<LobbyCharSlot2*> m_OtherCharList;
    std::vector<LobbyCharData> m_OtherUserPosData;
    int m_LobbyStageType = 0;
    float m_fReportMyPosUpdateTime = 0.0f;

    // Enters the town at `stage`; the town window calls it with 0 on every opening.
    void SetLobbyStage(int stage);
    void InitMyCharData();
    // Where a player with recommendation code `code` appears on a first
    // entry: spread over the start area, the same spot for the same player.
    static LobbyVec3 StartPosition(int code);

    engine::Step REQ_reportmypos(float fPosX, float fPosY);
    void RES_reportmypos(const std::string& _Result, const std::string& _text);

    void UpdateOtherChar();
    void CreateOtherLobbyChar(const LobbyCharData& data);
    LobbyCharSlot2* GetEmptySlot();

    // Per-frame steps, run only while the town window is shown.
    void ReportMyPos();
    void MoveMyChar();
    void MoveWorld();
    // After all movement: the name tags of nearer avatars over those of farther ones.
    void SortNameTags();

    // Game seconds since the first frame.
    float GameTime() const;

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ConnectAnswers();
    void FindJoystick();
    // Keeps the kMaxShown records of m_OtherUserPosData nearest to the own avatar, in answer order.
    void KeepNearest();
    bool m_AnswersConnected = false;
    bool m_MyCharMarked = false;
    bool m_Placed = false;
    std::vector<LobbyCharSlot2*> m_Tags;
    std::vector<engine::Rect> m_TagBoxes;
};

}  // namespace stylist
