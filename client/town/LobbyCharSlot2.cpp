/*
 * Turns the latest record of a town avatar into what is drawn, one frame at a time. SetData stores
 * the record and writes the name; the costume and the new target are picked up by Update, which
 * returns at once while m_isUse is false. Within a frame the figure is rebuilt first, then another
 * player's avatar takes its step, and the animation follows because it works from the distance
 * covered since vOldPos.
 */
#include "client/town/LobbyCharSlot2.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/Log.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/net/UserData.h"
#include "client/town/InUICharSortingController_Lobby.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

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
    binder.Field("m_Body", m_Body);
    binder.Field("m_Tag", m_Tag);
    binder.Field("m_NamePlate", m_NamePlate);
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

// Stores the position as a target only: the node stays where it is, and OtherUserMove walks it
// there. With vOldPos cleared, the next ChangeMoveAni measures from zero, so an avatar standing at
// x = 500 counts as having jumped and takes no step in that frame.
void LobbyCharSlot2::SetData(const LobbyCharData& data) {
    m_LobbyCharData.m_NickName = data.m_NickName;
    m_LobbyCharData.m_ID = data.m_ID;
    m_LobbyCharData.m_Pos = data.m_Pos;
    m_LobbyCharData.m_DeckString = data.m_DeckString;
    m_LobbyCharData.m_StageType = data.m_StageType;
    vOldPos = {};
    ShowName(m_LobbyCharData.m_NickName);
}

void LobbyCharSlot2::ShowName(const std::string& name) {
    if (m_NickNameLabel == nullptr) return;
    m_NickNameLabel->SetText(name);
    if (m_NamePlate == nullptr) return;
    // A little wider than the text is likely to be: fonts are not measured
    // without a screen, so by the kind of each character.
    const float size = static_cast<float>(m_NickNameLabel->m_FontSize);
    float width = 0.0f;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The lead byte of a UTF-8 character tells its length, so i moves by whole characters. A
        // name cut off inside a character only carries i past the end, where the loop test stops
        // it.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1)
            width += size * (lead == 'W' || lead == 'M'   ? 1.0f
                             : lead == 'm' || lead == 'w' ? 0.85f
                             : std::isupper(lead)         ? 0.72f
                                                          : 0.56f);
        else
            width += size * (length >= 3 ? 1.0f : 0.7f);
        i += length;
    }
    // std::clamp needs a lower bound no greater than the upper one, so the label must be at least
    // 40 wide (60 less the padding of 20). "Amy" at font size 20 gives (0.72 + 0.85 + 0.56) * 20 =
    // 42.6, and a plate 62.6 wide.
    const float widest = m_NickNameLabel->m_Size.x + kPlatePadding;
    m_NamePlate->m_Size.x = std::clamp(width + kPlatePadding, kPlatePadding * 3.0f, widest);
}

// Adds the plate's local position straight to the avatar's; an offset on a node between the two is
// not counted.
engine::Rect LobbyCharSlot2::NameBox() const {
    if (m_NamePlate == nullptr || !HasNode()) return {};
    const engine::Vec2 at = node().localPosition + m_NamePlate->node().localPosition;
    return {at, m_NamePlate->m_Size};
}

void LobbyCharSlot2::Disable() {
    m_isUse = false;
    // Emptying the figure through itself keeps its record of parts in step.
    if (m_CharSlot != nullptr) {
        DeckInfo none;
        none.m_CostumeIndex.clear();
        m_CharSlot->SetCostume(none);
    }
    // The figure is bare now, so the remembered text must go too. Otherwise an avatar reused with
    // the same costume would match in UpdateModeling and stay bare.
    m_iLastModelingDeckString.clear();
    m_isMoving = false;
    m_StepPhase = 0.0f;
    m_Facing = 1;
    // Comes after the phase and the facing are reset, since it reads both; the next user of this
    // avatar starts at rest, facing right.
    PoseBody();
    if (HasNode()) node().SetActive(false);
    if (m_InUICharSortingController != nullptr) m_InUICharSortingController->Stop();
}

void LobbyCharSlot2::ShowChatMessage(const std::string& text) {
    if (m_ChatLabel != nullptr) m_ChatLabel->SetText(text);
    if (m_ChatRoot != nullptr) m_ChatRoot->SetActive(true);
    // Drops the hide still pending from an earlier message. Without this, a second message shown
    // after 1.5 seconds would vanish half a second later.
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
        ShowName(m_LobbyCharData.m_NickName);
}

void LobbyCharSlot2::UpdateModeling() {
    if (m_LobbyCharData.m_DeckString == m_iLastModelingDeckString) return;
    // Remembered before it is read, so a costume string that does not read is tried and logged
    // once, not in every frame.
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

// Each axis moves by a full kWalkStep on its own, so a diagonal walk covers about 14 units a
// frame. From x = 0 toward 25 the avatar goes 10, 20, 30; in the next frame it steps back to 20
// and at once forward to 30, so it stands at 30 instead of swinging around the target.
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
    const float dx = at.x - vOldPos.x;
    const bool moved = std::fabs(dx) > kMovingThreshold || std::fabs(at.y - vOldPos.y) > kMovingThreshold;
    // A jump (placed anew, or a report after a long gap) is no walking: no
    // step and no turn.
    const bool walked =
        moved && std::fabs(dx) <= kLongestStride && std::fabs(at.y - vOldPos.y) <= kLongestStride;
    vOldPos = at;
    // True for a jump as well; the step cycle and the facing go by `walked` instead.
    m_isMoving = moved;
    // A step straight up or down keeps the facing.
    if (walked && std::fabs(dx) > kMovingThreshold) m_Facing = dx > 0.0f ? 1 : -1;
    if (walked) {
        m_StepPhase = std::fmod(m_StepPhase + kStepPhasePerFrame, 2.0f * 3.14159265f);
    } else if (m_StepPhase == 0.0f) {
        return;  // at rest and posed so: nothing to write
    } else {
        // The pose written once more at phase 0 sets down a body that stopped in mid-step; later
        // frames at rest take the return above.
        m_StepPhase = 0.0f;
    }
    PoseBody();
}

void LobbyCharSlot2::PoseBody() {
    if (m_Body == nullptr) return;
    // Up at the middle of each step, down as a foot lands; the body
    // stretches on the way up and squashes on landing.
    const float lift = std::fabs(std::sin(m_StepPhase));
    // Phase 0 is a case of its own because the formula would give -kSquash there and leave a
    // resting avatar squashed. At the middle of a step lift is 1, so the body is 6 up, 1.04 high
    // and 0.98 wide; near landing it is about 0.96 high and 1.02 wide.
    const float stretch = m_StepPhase == 0.0f ? 0.0f : kSquash * (2.0f * lift - 1.0f);
    m_Body->localPosition = {0.0f, kBobHeight * lift};
    m_Body->localScale = {static_cast<float>(m_Facing) * (1.0f - stretch * 0.5f), 1.0f + stretch};
}

}  // namespace stylist
