#include "client/town/LobbyCharSlot2.h"

#include <cmath>

#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/net/UserData.h"
#include "client/town/InUICharSortingController_Lobby.h"
#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {

void LobbyCharSlot2::BindOps() {
    ops.On("Disable", [this] { Disable(); });
    ops.On("Hide", [this] { Hide(); });
}

void LobbyCharSlot2::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_InUICharSortingController", m_InUICharSortingController);
    binder.Field("m_CharSlot", m_CharSlot);
    binder.Field("m_NickNameLabel", m_NickNameLabel);
    binder.Field("m_ChatRoot", m_ChatRoot);
    binder.Field("m_ChatLabel", m_ChatLabel);
    binder.Value("m_isMyChar", m_isMyChar);
}

LobbyVec3 LobbyCharSlot2::Position() const {
    if (!HasNode()) return {0.0f, 0.0f, m_Depth};
    return {node().localPosition.x, node().localPosition.y, m_Depth};
}

void LobbyCharSlot2::SetPosition(LobbyVec3 position) {
    m_Depth = position.z;
    if (HasNode()) node().localPosition = {position.x, position.y};
}

void LobbyCharSlot2::SetData(const LobbyCharData& data) {
    m_LobbyCharData.m_NickName = data.m_NickName;
    m_LobbyCharData.m_ID = data.m_ID;
    m_LobbyCharData.m_Pos = data.m_Pos;
    m_LobbyCharData.m_DeckString = data.m_DeckString;
    m_LobbyCharData.m_StageType = data.m_StageType;
    vOldPos = {};
    if (m_NickNameLabel != nullptr) m_NickNameLabel->SetText(m_LobbyCharData.m_NickName);
}

void LobbyCharSlot2::Disable() {
    m_isUse = false;
    // Emptying the figure through itself keeps its record of parts in step.
    if (m_CharSlot != nullptr) {
        DeckInfo none;
        none.m_CostumeIndex.clear();
        m_CharSlot->SetCostume(none);
    }
    m_iLastModelingDeckString.clear();
    if (HasNode()) node().SetActive(false);
    if (m_InUICharSortingController != nullptr) m_InUICharSortingController->Stop();
}

void LobbyCharSlot2::ShowChatMessage(const std::string& text) {
    if (m_ChatLabel != nullptr) m_ChatLabel->SetText(text);
    if (m_ChatRoot != nullptr) m_ChatRoot->SetActive(true);
    CancelInvoke();
    Invoke(kChatSeconds, [this] { Hide(); });
}

void LobbyCharSlot2::Hide() {
    if (m_ChatRoot != nullptr) m_ChatRoot->SetActive(false);
}

void LobbyCharSlot2::Update() {
    if (!m_isUse) return;
    UpdateModeling();
    if (!m_isMyChar) OtherUserMove();
    ChangeMoveAni();
    if (m_NickNameLabel != nullptr && m_NickNameLabel->Text() != m_LobbyCharData.m_NickName)
        m_NickNameLabel->SetText(m_LobbyCharData.m_NickName);
}

void LobbyCharSlot2::UpdateModeling() {
    if (m_LobbyCharData.m_DeckString == m_iLastModelingDeckString) return;
    m_iLastModelingDeckString = m_LobbyCharData.m_DeckString;
    DeckInfo deck;
    deck.m_UserName = m_LobbyCharData.m_NickName;
    deck.m_CostumeIndex.clear();
    // A costume string that does not read gives an empty figure.
    if (!UserData::DotSplit(deck.m_CostumeIndex, m_LobbyCharData.m_DeckString))
        base::LogDebug("town: the outfit of ", m_LobbyCharData.m_ID, " is not a number list");
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(deck);
    if (m_InUICharSortingController != nullptr) m_InUICharSortingController->Init();
}

void LobbyCharSlot2::OtherUserMove() {
    LobbyVec3 at = Position();
    const LobbyVec3 target = m_LobbyCharData.m_Pos;
    const float dx = target.x - at.x;
    const float dy = target.y - at.y;
    const float dz = target.z - at.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kSnapDistance) {
        // Two tests in this order: an avatar comes to rest within one step.
        if (target.x < at.x) at.x -= kWalkStep;
        if (target.x > at.x) at.x += kWalkStep;
        if (target.y < at.y) at.y -= kWalkStep;
        if (target.y > at.y) at.y += kWalkStep;
    } else {
        at = target;
    }
    SetPosition(at);
}

void LobbyCharSlot2::ChangeMoveAni() {
    const LobbyVec3 at = Position();
    const bool moved =
        std::fabs(at.x - vOldPos.x) > kMovingThreshold || std::fabs(at.y - vOldPos.y) > kMovingThreshold;
    vOldPos = at;
    m_isMoving = moved;
    // The figure is never mirrored by direction; nodes carry no rotation, so
    // a moving figure only has its scale kept upright.
    if (moved && m_InUICharSortingController != nullptr && m_InUICharSortingController->HasNode()) {
        engine::Vec2& scale = m_InUICharSortingController->node().localScale;
        scale = {std::fabs(scale.x), std::fabs(scale.y)};
    }
}

}  // namespace stylist
