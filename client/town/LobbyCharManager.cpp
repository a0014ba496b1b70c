#include "client/town/LobbyCharManager.h"

#include <charconv>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/Main.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownWindow.h"
#include "client/town/UIJoystick.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace stylist {
namespace {

// Shortest fixed-point text that reads back as the same float ("3490", "12.34").
std::string FloatText(float value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

bool Inside(float value, float low, float high) {
    return value >= low && value <= high;
}

}  // namespace

void LobbyCharManager::BindOps() {
    ops.On("SetLobbyStage", [this] { SetLobbyStage(0); });
    ops.On("InitMyCharData", [this] { InitMyCharData(); });
    ops.On("UpdateOtherChar", [this] { UpdateOtherChar(); });
    ops.On("InitGUI", [this] { FindJoystick(); });
}

void LobbyCharManager::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_LobbyWorldRoot", m_LobbyWorldRoot);
    binder.Field("m_OtherCharObjRoot", m_OtherCharObjRoot);
    binder.Field("m_SlotPrefab", m_SlotPrefab);
    binder.Field("m_MyLobbyChar", m_MyLobbyChar);
    binder.Field("m_Joystick", m_Joystick);
    binder.Field("m_Town0BuildRoot", m_Town0BuildRoot);
    binder.Field("m_Town1BuildRoot", m_Town1BuildRoot);
    binder.Field("m_Town2BuildRoot", m_Town2BuildRoot);
    binder.Value("m_LobbyStageType", m_LobbyStageType);
    binder.Value("m_fReportMyPosUpdateTime", m_fReportMyPosUpdateTime);
}

void LobbyCharManager::Start() {
    ConnectAnswers();
    FindJoystick();
    if (m_SlotPrefab != nullptr) m_SlotPrefab->SetActive(false);
    if (m_MyLobbyChar != nullptr && !m_MyCharMarked) {
        m_MyCharMarked = true;
        m_MyLobbyChar->m_isUse = true;
        m_MyLobbyChar->m_isMyChar = true;
    }
}

void LobbyCharManager::FindJoystick() {
    // The stick stays on the screen while the town scrolls, so it lives
    // outside the scrolled layer: the nearest one around the manager.
    if (m_Joystick != nullptr || !HasNode()) return;
    for (engine::Node* around = node().Parent(); around != nullptr && m_Joystick == nullptr;
         around = around->Parent())
        m_Joystick = around->GetComponentInChildren<UIJoystick>(true);
}

void LobbyCharManager::ConnectAnswers() {
    // Also run before each request: the manager sits under the hidden town
    // screen, so its start may not have run yet.
    if (m_AnswersConnected || Main::m_PHPServerLayer == nullptr) return;
    m_AnswersConnected = true;
    Main::m_PHPServerLayer->SetAnswerHandler(
        "reportmypos", [this](const std::string& r, const std::string& t) { RES_reportmypos(r, t); });
}

float LobbyCharManager::GameTime() const {
    const engine::Time* time = GetTime();
    return time != nullptr ? static_cast<float>(time->time) : 0.0f;
}

void LobbyCharManager::SetLobbyStage(int stage) {
    Start();  // the own avatar's marks and the answer handler, if the start has not run yet
    m_LobbyStageType = stage;
    InitMyCharData();
    const LobbyVec3 at = m_MyLobbyChar != nullptr ? m_MyLobbyChar->Position() : LobbyVec3{};
    StartStep(REQ_reportmypos(at.x, at.y));
    engine::Node* sets[] = {m_Town0BuildRoot, m_Town1BuildRoot, m_Town2BuildRoot};
    for (engine::Node* set : sets) {
        if (set != nullptr) set->SetActive(false);
    }
    if (stage >= 0 && stage < 3 && sets[stage] != nullptr) sets[stage]->SetActive(true);
}

void LobbyCharManager::InitMyCharData() {
    if (m_MyLobbyChar == nullptr) return;
    LobbyCharData data = m_MyLobbyChar->m_LobbyCharData;
    if (const UserData* user = Main::m_UserData) {
        data.m_NickName = user->m_NickName;
        data.m_ID = user->m_RecomCode;
    }
    if (const SelectCharWindow* room = Main::m_SelectCharWindow)
        data.m_DeckString = room->m_CurDeckInfo.GetCostumeString();
    // The own avatar stays where it stands: only its looks and name change.
    data.m_Pos = m_MyLobbyChar->Position();
    m_MyLobbyChar->SetData(data);
}

engine::Step LobbyCharManager::REQ_reportmypos(float fPosX, float fPosY) {
    ConnectAnswers();
    if (Main::m_PHPServerLayer == nullptr) return {};
    const UserData* user = Main::m_UserData;
    const std::string userId = user != nullptr ? user->m_ID : std::string();
    const int code = user != nullptr ? user->m_RecomCode : 0;
    const std::string costume =
        Main::m_SelectCharWindow != nullptr ? Main::m_SelectCharWindow->m_CurDeckInfo.GetCostumeString() : "";
    return Main::m_PHPServerLayer->Request("reportmypos",
                                           protocol::Record{{"UserID", userId},
                                                            {"id", std::to_string(code)},
                                                            {"LastChatMessage", ""},
                                                            {"PosX", FloatText(fPosX)},
                                                            {"PosY", FloatText(fPosY)},
                                                            {"CostumeIndex", costume},
                                                            {"StageType", std::to_string(m_LobbyStageType)}});
}

void LobbyCharManager::RES_reportmypos(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    m_OtherUserPosData.clear();
    const int myCode = Main::m_UserData != nullptr ? Main::m_UserData->m_RecomCode : 0;
    AnswerRecord::ForEach("reportmypos", _text, [&](AnswerRecord& record) {
        LobbyCharData data;
        data.m_ID = record.Int(0);
        data.m_NickName = record.Text(1);
        data.m_Pos.x = record.Float(2);
        data.m_Pos.y = record.Float(3);
        data.m_DeckString = record.Text(4);
        data.m_LastChatMessage = record.Text(5);
        data.m_StageType = record.Int(6);
        const double serverTime = record.Double(7);
        // A record that does not read is skipped whole (logged by the reader).
        if (!record.Ok()) return;
        Main::m_ServerTime = serverTime;
        if (data.m_ID != myCode) m_OtherUserPosData.push_back(std::move(data));
    });
    UpdateOtherChar();
}

void LobbyCharManager::UpdateOtherChar() {
    const float now = GameTime();
    for (LobbyCharSlot2* slot : m_OtherCharList) {
        if (!slot->m_isUse) continue;
        auto found = m_OtherUserPosData.begin();
        while (found != m_OtherUserPosData.end() && found->m_ID != slot->m_LobbyCharData.m_ID) ++found;
        if (found == m_OtherUserPosData.end()) {
            slot->Disable();
            continue;
        }
        LobbyCharData& mine = slot->m_LobbyCharData;
        mine.m_Pos = found->m_Pos;
        mine.m_DeckString = found->m_DeckString;
        mine.m_LastChatMessage = found->m_LastChatMessage;
        // One that missed reports jumps; one updated recently walks there.
        if (now - mine.m_LastUpdateTime > kStaleSeconds) slot->SetPosition(found->m_Pos);
        mine.m_LastUpdateTime = now;
        mine.m_StageType = found->m_StageType;
        m_OtherUserPosData.erase(found);
    }
    for (const LobbyCharData& data : m_OtherUserPosData) CreateOtherLobbyChar(data);
    m_OtherUserPosData.clear();
}

void LobbyCharManager::CreateOtherLobbyChar(const LobbyCharData& data) {
    LobbyCharSlot2* slot = GetEmptySlot();
    if (slot == nullptr) return;
    slot->node().SetActive(true);
    slot->SetData(data);
    slot->m_LobbyCharData.m_LastUpdateTime = GameTime();
    slot->SetPosition(data.m_Pos);
}

LobbyCharSlot2* LobbyCharManager::GetEmptySlot() {
    for (LobbyCharSlot2* slot : m_OtherCharList) {
        if (slot->m_isUse) continue;
        slot->m_isUse = true;
        slot->node().SetActive(true);
        return slot;
    }
    if (m_SlotPrefab == nullptr || m_OtherCharObjRoot == nullptr) {
        base::LogDebug("town: no avatar template or root; another player is not shown");
        return nullptr;
    }
    std::unique_ptr<engine::Node> copy = m_SlotPrefab->Clone();
    engine::Node& adopted = m_OtherCharObjRoot->AdoptChild(std::move(copy));
    auto* slot = adopted.GetComponent<LobbyCharSlot2>();
    if (slot == nullptr) {
        base::LogError("town: the avatar template carries no ", LobbyCharSlot2::kTypeName);
        adopted.Destroy();
        return nullptr;
    }
    adopted.SetName("OtherChar" + std::to_string(m_OtherCharList.size()));
    slot->m_isUse = true;
    slot->m_isMyChar = false;
    adopted.SetActive(true);
    m_OtherCharList.push_back(slot);
    return slot;
}

void LobbyCharManager::Update() {
    if (Main::m_TownWindow == nullptr || !Main::m_TownWindow->m_isVisible) return;
    ReportMyPos();
    MoveMyChar();
    MoveWorld();
}

void LobbyCharManager::ReportMyPos() {
    const engine::Time* time = GetTime();
    m_fReportMyPosUpdateTime -= time != nullptr ? time->deltaTime : 0.0f;
    if (m_fReportMyPosUpdateTime >= 0.0f) return;
    m_fReportMyPosUpdateTime = kReportPeriod;
    const LobbyVec3 at = m_MyLobbyChar != nullptr ? m_MyLobbyChar->Position() : LobbyVec3{};
    StartStep(REQ_reportmypos(at.x, at.y));
}

void LobbyCharManager::MoveMyChar() {
    if (m_MyLobbyChar == nullptr || m_Joystick == nullptr) return;
    LobbyVec3 at = m_MyLobbyChar->Position();
    const float x = at.x + m_Joystick->position.x * kWalkStep;
    const float y = at.y + m_Joystick->position.y * kWalkStep;
    // Each axis is decided alone: a step past an edge is refused, not clamped.
    if (Inside(x, kMinX, kMaxX)) at.x = x;
    if (Inside(y, kMinY, kMaxY)) at.y = y;
    m_MyLobbyChar->SetPosition(at);
}

void LobbyCharManager::MoveWorld() {
    if (m_LobbyWorldRoot == nullptr || m_MyLobbyChar == nullptr) return;
    m_LobbyWorldRoot->localPosition = {-m_MyLobbyChar->Position().x, 0.0f};
}

}  // namespace stylist
