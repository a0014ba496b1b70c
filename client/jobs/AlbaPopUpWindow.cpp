/*
 * Draws the running job from two sources: m_AlbaIndex in the user data picks the row of the job
 * table, and m_AlbaEndTime drives the countdown. InitGUI has to run first, because it finds the
 * widgets that everything else writes to. OpenWindow then stores the row in m_pALB and has
 * UpdateWindow fill the widgets and rebuild the animation. From then on Update, through
 * UpdateCountdown, refreshes only the time left and the end button, until CloseWindow clears
 * m_isVisible.
 */
#include "client/jobs/AlbaPopUpWindow.h"

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/dressroom/CharPartLibrary.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaTime.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "tables/AlbaTable.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

// Job animations are parts on their own 400 x 260 canvas; the part library
// places layers on the 640 x 960 character canvas, so centre them again.
constexpr float kAniCanvasWidth = 400.0f;
constexpr float kAniCanvasHeight = 260.0f;

// Widget pointers are null until InitGUI has run; a write to a null label is dropped.
void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

// InitGUI hands "CloseWindow" and "ClickEndAlbaBtn" to the buttons as text, so those names must
// stay spelled the same in both places.
void AlbaPopUpWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickEndAlbaBtn", [this] { ClickEndAlbaBtn(); });
}

void AlbaPopUpWindow::InitGUI() {
    // The flag is set before the lookups, so a second call neither searches again nor replaces a
    // pointer. The widgets therefore have to exist by the first call.
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    M::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    m_AlbaAniImageRoot = M::FindInID<engine::Node>(kAniRootId);
    m_BoyImageSprite = M::FindInID<engine::Sprite>(kBoyImageId);
    m_BoyLovePointSlider = M::FindInID<engine::Slider>(kLovePointSliderId);
    m_BoyNameLabel = M::FindInID<engine::Label>(kBoyNameId);
    m_AlbaTimeLabel = M::FindInID<engine::Label>(kAlbaTimeId);
    m_RewardJewelLabel = M::FindInID<engine::Label>(kRewardJewelId);
    m_BoyTalkLabel = M::FindInID<engine::Label>(kBoyTalkId);
    m_EndAlbaBtnObj = M::FindNode(kEndAlbaBtnId);
    M::SetButtonEvent(kEndAlbaBtnId, this, "ClickEndAlbaBtn");
    m_AlbaLeftTimeLabel = M::FindInID<engine::Label>(kLeftTimeId);
    m_RewardJewelLabel2 = M::FindInID<engine::Label>(kRewardJewel2Id);
}

void AlbaPopUpWindow::OpenWindow() {
    // An index of -1 means that no job runs; missing user data is treated the same way.
    const int running = Main::m_UserData != nullptr ? Main::m_UserData->m_AlbaIndex : -1;
    AlbaTable* job = running != -1 && Main::m_GameTableManager != nullptr
                         ? Main::m_GameTableManager->Find_ALB_Table(running)
                         : nullptr;
    // Its content is the running job's; without one there is nothing to show.
    if (job == nullptr) {
        base::LogDebug("job pop-up: no running job to show");
        return;
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    // The row must be stored before UpdateWindow, which returns at once while m_pALB is null.
    m_pALB = job;
    UpdateWindow();
}

// Builds one node named after the animation, with one child per layer of the part. It reads m_pALB
// without a check, so it may only be called once the row is known, as UpdateWindow does.
void AlbaPopUpWindow::MakeAnimation() {
    if (m_AlbaAniImageRoot == nullptr) return;
    // Clearing comes before the lookup, so a job whose animation is not found shows an empty area
    // and not the previous job's picture.
    GUI_IDManager::ClearSubObj(*m_AlbaAniImageRoot);
    if (Main::m_App == nullptr) return;
    const CharPartLibrary::Part* part =
        CharPartLibrary::Find(Main::m_App->GetResources(), m_pALB->m_AlbaAniFileName);
    if (part == nullptr) {
        base::LogDebug("job pop-up: no animation \"", m_pALB->m_AlbaAniFileName, "\"");
        return;
    }
    engine::Node& made = m_AlbaAniImageRoot->AddChild(m_pALB->m_AlbaAniFileName);
    made.localPosition = {};
    made.localScale = {1.0f, 1.0f};
    // With the canvas sizes above, the shift is (640 - 400) / 2 = 120 across and -(960 - 260) / 2
    // = -350 up. A layer placed at (-120, 350) thus lands at (0, 0), the middle of the animation's
    // root.
    const engine::Vec2 shift{(CharPartLibrary::kCanvasWidth - kAniCanvasWidth) * 0.5f,
                             -(CharPartLibrary::kCanvasHeight - kAniCanvasHeight) * 0.5f};
    for (std::size_t k = 0; k < part->layers.size(); ++k) {
        const CharPartLibrary::Layer& layer = part->layers[k];
        engine::Node& child = made.AddChild(std::to_string(k));
        child.localPosition = {layer.center.x + shift.x, layer.center.y + shift.y};
        auto& renderer = child.AddComponent<engine::SpriteRenderer>();
        renderer.m_ImagePath = layer.imagePath;
        renderer.m_Size = layer.size;
        renderer.sortingOrder = layer.order;
    }
}

void AlbaPopUpWindow::UpdateWindow() {
    if (m_pALB == nullptr) return;
    const AlbaTable& job = *m_pALB;
    MakeAnimation();
    if (m_BoyImageSprite != nullptr) m_BoyImageSprite->SetSpriteName(job.m_BoyFaceSpriteName);
    // Both counts are cast to float because an integer division would give 0 for any count below
    // the maximum. A count of 25 against a maximum of 50 gives 0.5.
    if (m_BoyLovePointSlider != nullptr) {
        // A companion without a maximum shows an empty slider rather than a division by zero.
        const float value = job.m_BoyMaxLovePoint > 0
                                ? static_cast<float>(job.m_iCnt) / static_cast<float>(job.m_BoyMaxLovePoint)
                                : 0.0f;
        m_BoyLovePointSlider->SetValue(value);
    }
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : 0;
    // The name and talk arrays hold Korean at 0 and the text for every other language at 1.
    const std::size_t pick = language == UserData::kKorean ? 0 : 1;
    SetText(m_BoyNameLabel, job.m_BoyName[pick]);
    SetText(m_BoyTalkLabel, job.m_BoyTalk[pick]);
    SetText(m_AlbaTimeLabel, engine::Format(GameText(AlbaSlot::kTextMinutes), ShortFloatText(job.m_NeedMin)));
    SetText(m_RewardJewelLabel, std::to_string(job.m_RewardRubyCnt));
    SetText(m_RewardJewelLabel2, std::to_string(job.m_RewardRubyCnt));
    // The timer stood at 0: the first refresh happens now, the next a second later.
    fUpdateTime = 1.0f;
    RefreshCountdown();
}

// Counts the frame times down from one second. With frames of 0.3 s the timer goes 0.7, 0.4, 0.1,
// -0.2 and refreshes on the fourth. The overshoot is dropped, which does not make the shown time
// drift, since RefreshCountdown works it out from the end time each time.
void AlbaPopUpWindow::UpdateCountdown(float dt) {
    if (!m_isVisible) return;
    fUpdateTime -= dt;
    if (!(fUpdateTime < 0.0f)) return;
    fUpdateTime = 1.0f;
    RefreshCountdown();
}

void AlbaPopUpWindow::RefreshCountdown() {
    const std::int64_t endTime = Main::m_UserData != nullptr ? Main::m_UserData->m_AlbaEndTime : 0;
    const int remaining = SecondsUntil(endTime);
    // Once the time is up the end button appears and the time label is left with its last text.
    if (remaining <= 0) {
        if (m_EndAlbaBtnObj != nullptr) m_EndAlbaBtnObj->SetActive(true);
        return;
    }
    if (m_EndAlbaBtnObj != nullptr) m_EndAlbaBtnObj->SetActive(false);
    SetText(m_AlbaLeftTimeLabel, CountdownText(remaining));
}

void AlbaPopUpWindow::Update() {
    const engine::Time* time = GetTime();
    // Without a time source the frame counts as 0 seconds, so the timer stands still.
    UpdateCountdown(time != nullptr ? time->deltaTime : 0.0f);
}

void AlbaPopUpWindow::CloseWindow() {
    // This also stops UpdateCountdown. m_pALB keeps the old row until the next successful
    // OpenWindow replaces it.
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

}  // namespace stylist
