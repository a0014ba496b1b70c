/*
 * Runs the town's avatars: the player's own, moved by the stick, and a pool of slots for other
 * players. While the town window is visible, Update reports the position at intervals, walks the
 * avatar and scrolls the world, and LateUpdate then arranges the name tags. Each accepted answer
 * fills m_OtherUserPosData, which is cut to the nearest players, matched to the slots by player
 * code and emptied. SetLobbyStage enters a stage and reports at once instead of waiting for the
 * timer.
 */
#include "client/town/LobbyCharManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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
#include "engine/ui/Panel.h"

namespace stylist {
namespace {

// Shortest fixed-point text that reads back as the same float ("3490", "12.34").
std::string FloatText(float value) {
    // Large enough for any finite float in fixed form: the greatest has 39 digits, and the tiniest
    // stay under 50 characters.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

bool Inside(float value, float low, float high) {
    // Both ends count as inside. A NaN fails both comparisons, so a step to it is refused as well.
    return value >= low && value <= high;
}

}  // namespace

void LobbyCharManager::BindOps() {
    // The op passes no stage, so it enters stage 0; other stages need a direct call.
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

// May run more than once, since SetLobbyStage calls it too. The handler, the stick and the
// avatar's marks each have a guard, and hiding the template again changes nothing.
void LobbyCharManager::Start() {
    ConnectAnswers();
    FindJoystick();
    // The template serves only to be cloned; GetEmptySlot activates each copy itself.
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
    // Set only once the server layer exists, so an attempt made too early is repeated with the
    // next request.
    m_AnswersConnected = true;
    Main::m_PHPServerLayer->SetAnswerHandler(
        "reportmypos", [this](const std::string& r, const std::string& t) { RES_reportmypos(r, t); });
}

float LobbyCharManager::GameTime() const {
    const engine::Time* time = GetTime();
    return time != nullptr ? static_cast<float>(time->time) : 0.0f;
}

// The same code gives the same spot on each run. The cast through uint32 keeps a negative code
// from spreading its sign into the upper half, and unsigned multiplication wraps by definition.
LobbyVec3 LobbyCharManager::StartPosition(int code) {
    // Two fractions from a mixed code: neighbours in code land far apart.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(code)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The lowest 16 bits give one fraction and the next 16 the other, both from 0 to 1 inclusive.
    // Bits of 0 give the lower edge of the start area and 0xFFFF the upper edge.
    const float u = static_cast<float>(z & 0xFFFF) / 65535.0f;
    const float v = static_cast<float>((z >> 16) & 0xFFFF) / 65535.0f;
    namespace town = protocol::town;
    return {town::kStartMinX + u * (town::kStartMaxX - town::kStartMinX),
            town::kStartMinY + v * (town::kStartMaxY - town::kStartMinY), 0.0f};
}

void LobbyCharManager::SetLobbyStage(int stage) {
    Start();  // the own avatar's marks and the answer handler, if the start has not run yet
    // Must be set before the report below, which sends it as StageType.
    m_LobbyStageType = stage;
    // The first entry of a run starts in view of a shop; later ones go on
    // from where the player left the town.
    if (!m_Placed && m_MyLobbyChar != nullptr) {
        m_Placed = true;
        m_MyLobbyChar->SetPosition(
            StartPosition(Main::m_UserData != nullptr ? Main::m_UserData->m_RecomCode : 0));
        MoveWorld();
    }
    InitMyCharData();
    const LobbyVec3 at = m_MyLobbyChar != nullptr ? m_MyLobbyChar->Position() : LobbyVec3{};
    StartStep(REQ_reportmypos(at.x, at.y));
    engine::Node* sets[] = {m_Town0BuildRoot, m_Town1BuildRoot, m_Town2BuildRoot};
    for (engine::Node* set : sets) {
        if (set != nullptr) set->SetActive(false);
    }
    // All three sets were hidden first, so at most one shows; a stage outside 0 to 2 leaves them
    // all hidden.
    if (stage >= 0 && stage < 3 && sets[stage] != nullptr) sets[stage]->SetActive(true);
}

void LobbyCharManager::InitMyCharData() {
    if (m_MyLobbyChar == nullptr) return;
    // Starts from the avatar's present data, so fields not filled below, such as the last chat
    // message, are carried over. Without user data or a dressing room, the old name, code or
    // costume stays too.
    LobbyCharData data = m_MyLobbyChar->m_LobbyCharData;
    if (const UserData* user = Main::m_UserData) {
        data.m_NickName = user->m_NickName;
        data.m_ID = user->m_RecomCode;
    }
    if (const SelectCharWindow* room = Main::m_SelectCharWindow) data.m_DeckString = room->GetCurDeckString();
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
        Main::m_SelectCharWindow != nullptr ? Main::m_SelectCharWindow->GetCurDeckString() : "";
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
    // Each answer replaces the list instead of adding to it, so a player it no longer names can be
    // recognised as gone.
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
        // The player's own entry is left out because m_MyLobbyChar already shows it; otherwise a
        // second figure would take a slot.
        if (data.m_ID != myCode) m_OtherUserPosData.push_back(std::move(data));
    });
    KeepNearest();
    UpdateOtherChar();
}

// Cuts the list to the kMaxShown players nearest to the own avatar without changing the order of
// those kept. Squared distances rank the same as true ones, so no root is taken.
void LobbyCharManager::KeepNearest() {
    if (m_OtherUserPosData.size() <= kMaxShown) return;
    const LobbyVec3 me = m_MyLobbyChar != nullptr ? m_MyLobbyChar->Position() : LobbyVec3{};
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(m_OtherUserPosData.size());
    for (std::size_t i = 0; i < m_OtherUserPosData.size(); ++i) {
        const LobbyVec3& at = m_OtherUserPosData[i].m_Pos;
        order.emplace_back((at.x - me.x) * (at.x - me.x) + (at.y - me.y) * (at.y - me.y), i);
    }
    // Moves the nearest kMaxShown entries to the front in no particular order; equal distances
    // fall back on the lower index. With a limit of 2 and squared distances 9, 1 and 4, indices 1
    // and 2 are kept.
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kMaxShown - 1), order.end());
    std::vector<bool> keep(m_OtherUserPosData.size(), false);
    for (std::size_t k = 0; k < kMaxShown; ++k) keep[order[k].second] = true;
    std::vector<LobbyCharData> kept;
    kept.reserve(kMaxShown);
    for (std::size_t i = 0; i < m_OtherUserPosData.size(); ++i)
        if (keep[i]) kept.push_back(std::move(m_OtherUserPosData[i]));
    m_OtherUserPosData = std::move(kept);
}

// Works in two passes: slots in use take their player's entry out of the list or are disabled,
// then the entries left over are newcomers and get a slot. It needs a freshly filled list, because
// it empties the list at the end and an empty one disables every slot in use.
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
        // Stamped only after the test above, which needs the time of the previous update.
        mine.m_LastUpdateTime = now;
        mine.m_StageType = found->m_StageType;
        // Taking the entry out keeps the second pass from creating another avatar for it. The
        // erase invalidates the iterator, so nothing may read through it afterwards.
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
    // Written after SetData because the answer's data carries no update time, only the default 0.
    // Without the stamp, the next report could take this avatar for stale and make it jump instead
    // of walk.
    slot->m_LobbyCharData.m_LastUpdateTime = GameTime();
    // A newcomer is put straight at its spot, as it has no earlier place to walk from.
    slot->SetPosition(data.m_Pos);
}

// Hands out a free slot from the pool and clones the template only when none is free. The slot is
// marked as used before it is returned, so the next call cannot hand it out again. Null means that
// the player is not shown.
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
        // The copy already hangs in the tree, so it has to be taken out again; it never reaches
        // the pool, whose users do not check for null.
        adopted.Destroy();
        return nullptr;
    }
    // The number is the pool's size before the slot is added, so the first copy is OtherChar0.
    adopted.SetName("OtherChar" + std::to_string(m_OtherCharList.size()));
    slot->m_isUse = true;
    slot->m_isMyChar = false;
    adopted.SetActive(true);
    m_OtherCharList.push_back(slot);
    return slot;
}

void LobbyCharManager::Update() {
    // While the town is hidden the report timer stands still too, and no positions are sent.
    if (Main::m_TownWindow == nullptr || !Main::m_TownWindow->m_isVisible) return;
    ReportMyPos();
    MoveMyChar();
    MoveWorld();
}

void LobbyCharManager::ReportMyPos() {
    const engine::Time* time = GetTime();
    m_fReportMyPosUpdateTime -= time != nullptr ? time->deltaTime : 0.0f;
    if (m_fReportMyPosUpdateTime >= 0.0f) return;
    // Set to a full period instead of adding one, so a long frame leads to one report and not to
    // several in a row.
    m_fReportMyPosUpdateTime = kReportPeriod;
    const LobbyVec3 at = m_MyLobbyChar != nullptr ? m_MyLobbyChar->Position() : LobbyVec3{};
    StartStep(REQ_reportmypos(at.x, at.y));
}

// Works out x and y from the same starting point and tests them separately, so pushing diagonally
// against an edge still slides along it.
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
    // The world moves against the avatar: at x = 300 its root stands at -300, which holds the
    // avatar in place horizontally. Height is not scrolled.
    m_LobbyWorldRoot->localPosition = {-m_MyLobbyChar->Position().x, 0.0f};
}

// Runs after the frame's movement in Update, so the tags are sorted by where the own avatar now
// stands.
void LobbyCharManager::LateUpdate() {
    if (Main::m_TownWindow == nullptr || !Main::m_TownWindow->m_isVisible) return;
    SortNameTags();
}

void LobbyCharManager::SortNameTags() {
    m_Tags.clear();
    // Added first, and the sort is stable: level with another avatar, the own tag gets the lower
    // rank and is placed after the other one in the reverse pass below.
    if (m_MyLobbyChar != nullptr && m_MyLobbyChar->m_Tag != nullptr) m_Tags.push_back(m_MyLobbyChar);
    for (LobbyCharSlot2* slot : m_OtherCharList)
        if (slot->m_isUse && slot->m_Tag != nullptr) m_Tags.push_back(slot);
    // Farther (higher up) first; one spot keeps the pool's order.
    std::stable_sort(m_Tags.begin(), m_Tags.end(), [](const LobbyCharSlot2* a, const LobbyCharSlot2* b) {
        return a->Position().y > b->Position().y;
    });
    for (std::size_t rank = 0; rank < m_Tags.size(); ++rank)
        m_Tags[rank]->m_Tag->m_Depth = kTagDepthBase + static_cast<int>(rank);
    // Nearest first, each name keeps its place unless a nearer one's plate
    // is there: then it moves up just clear of it (not too far from its own
    // avatar), so overlapping avatars still show every name whole.
    m_TagBoxes.clear();
    for (auto it = m_Tags.rbegin(); it != m_Tags.rend(); ++it) {
        LobbyCharSlot2& slot = **it;
        engine::Rect box = slot.NameBox();
        float lift = 0.0f;
        // Starts over after each move, because a raised plate may now meet one already checked. A
        // meeting plate's top lies above the lifted bottom, so the lift grows each time until the
        // plate is clear or the limit is reached; at the limit an overlap may remain.
        for (bool moved = true; moved && lift < kMaxTagLift;) {
            moved = false;
            for (const engine::Rect& other : m_TagBoxes) {
                const bool meet = box.Left() < other.Right() && other.Left() < box.Right() &&
                                  box.Bottom() + lift < other.Top() && other.Bottom() < box.Top() + lift;
                if (!meet) continue;
                // The lift counts from the box's original bottom, not from the last lift: with a
                // bottom at 100 and the other's top at 110 it becomes 10 plus the gap.
                lift = std::min(kMaxTagLift, other.Top() - box.Bottom() + kTagGap);
                moved = true;
            }
        }
        box.center.y += lift;
        // Stored with its lift included, so the farther names that follow avoid the place where
        // this one really stands.
        m_TagBoxes.push_back(box);
        engine::Node& tag = slot.m_Tag->node();
        // A lift of 0 is written as well if the tag was raised before, which brings it back down
        // once the way is clear; an unchanged height is not written again.
        if (tag.localPosition.y != lift) tag.localPosition = {0.0f, lift};
    }
}

}  // namespace stylist
