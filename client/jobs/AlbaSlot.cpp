/*
 * Shows one row of the job table and turns its clicks into requests that AlbaWindow sends. SetData
 * does the full fill and decides between locked, idle and running from the user data; after that
 * only the slot of the running job changes, once a second, through Update and UpdateCountdown. The
 * slot never changes the running job itself: a click starts a request, and the answer handled by
 * AlbaWindow leads to a new SetData. The slot keeps a plain pointer to the row, which must stay
 * alive as long as the slot shows it.
 */
#include "client/jobs/AlbaSlot.h"

#include "client/app/CommonFuctions.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/jobs/AlbaTime.h"
#include "client/jobs/AlbaWindow.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "tables/AlbaTable.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

// Missing user data reads as an idle board, the same as -1.
int RunningJob() {
    return Main::m_UserData != nullptr ? Main::m_UserData->m_AlbaIndex : -1;
}

}  // namespace

// These names are what a button of the slot template can call.
void AlbaSlot::BindOps() {
    ops.On("ClickStartAlba", [this] { ClickStartAlba(); });
    ops.On("ClickRewardx1", [this] { ClickRewardx1(); });
    ops.On("ClickRewardx3", [this] { ClickRewardx3(); });
}

void AlbaSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_ItemImageSprite", m_ItemImageSprite);
    binder.Field("m_TitleLabel", m_TitleLabel);
    binder.Field("m_NeedMinLabel", m_NeedMinLabel);
    binder.Field("m_RewardRubyLabel", m_RewardRubyLabel);
    binder.Field("m_NormalRewardLabel", m_NormalRewardLabel);
    binder.Field("m_AdsRewardLabel", m_AdsRewardLabel);
    binder.Field("m_DetailRoot", m_DetailRoot);
    binder.Field("m_LockObj", m_LockObj);
    binder.Field("m_NeedPointLabel", m_NeedPointLabel);
    binder.Field("m_BtnRoot", m_BtnRoot);
    binder.Field("m_AlbaStartRoot", m_AlbaStartRoot);
    binder.Field("m_StateLabel", m_StateLabel);
    binder.Field("m_StartBtn", m_StartBtn);
    binder.Field("m_AlbaEndRoot", m_AlbaEndRoot);
    binder.Field("m_RewardItemSlot", m_RewardItemSlot);
    binder.Field("m_RewardProgressBar", m_RewardProgressBar);
    binder.Field("m_CntLabel", m_CntLabel);
}

// Slots come from a pooled list, so each state is written both ways, shown or hidden, to leave
// nothing behind from an earlier job. A null job only drops the row: the widgets stay as they are,
// and ShowsRunningJob then keeps the countdown off.
void AlbaSlot::SetData(AlbaTable* job) {
    m_pALB = job;
    fUpdateTime = 0.0f;
    if (m_pALB == nullptr) return;
    const AlbaTable& alba = *m_pALB;
    if (m_ItemImageSprite != nullptr) m_ItemImageSprite->SetSpriteName(alba.m_ImageFileName);
    SetText(m_NeedMinLabel, engine::Format(GameText(kTextMinutes), ShortFloatText(alba.m_NeedMin)));
    // The multiplied pay is kept in a member because ClickRewardx3 puts it into its question
    // later. A pay of 5 gives 15, and the label reads "5 (15)".
    m_AdsReward = kVideoMultiplier * alba.m_RewardRubyCnt;
    SetText(m_RewardRubyLabel, engine::Format("{0} ({1})", alba.m_RewardRubyCnt, m_AdsReward));
    SetText(m_NormalRewardLabel, engine::Format("{0:N0}", alba.m_RewardRubyCnt));
    SetText(m_AdsRewardLabel, engine::Format("{0:N0}", m_AdsReward));

    const int running = RunningJob();
    const std::int64_t points = Main::m_UserData != nullptr ? Main::m_UserData->m_Point : 0;
    // A locked job shows its name and what unlocks it; its details and
    // buttons would lie under the lock's plate. The running job stays whole.
    const bool locked = points < static_cast<std::int64_t>(alba.m_OpenPoint) && running != alba.m_Index;
    // Reaching the threshold is enough: with m_OpenPoint at 100, 99 points leave the job locked
    // and 100 open it.
    if (locked) SetText(m_NeedPointLabel, engine::Format(GameText(kTextLocked), alba.m_OpenPoint));
    Show(m_LockObj, locked);
    Show(m_DetailRoot, !locked);
    // While a job runs, the other slots lose their buttons altogether; on an idle board every
    // unlocked slot has them.
    Show(m_BtnRoot, !locked && (running == -1 || running == alba.m_Index));
    // Only an idle board takes a start; the running job's slot shows its
    // countdown beside a start button that looks as unpressable as it is.
    if (m_StartBtn != nullptr) {
        m_StartBtn->SetEnabled(running == -1);
        CommonFuctions::ActiveSubBtnState(m_StartBtn);
    }
    if (running == -1) {
        SetText(m_StateLabel, GameText(kTextIdle));
        Show(m_AlbaStartRoot, true);
        Show(m_AlbaEndRoot, false);
    } else {
        // The countdown below corrects this for the running job's own slot.
        Show(m_AlbaStartRoot, false);
        Show(m_AlbaEndRoot, true);
    }

    if (m_RewardItemSlot != nullptr) {
        ItemTable* item = Main::m_GameTableManager != nullptr
                              ? Main::m_GameTableManager->Find_ITM_Table(alba.m_RewardItemIndex)
                              : nullptr;
        // A job whose reward item is not in the item table hides the item slot, so a reused slot
        // cannot show the item of another job.
        m_RewardItemSlot->node().SetActive(item != nullptr);
        if (item != nullptr) m_RewardItemSlot->SetData(item);
    }

    // The bar takes a fraction of the goal: a counter of 25 gives 0.25, with "25 / 100" in the
    // label below. The casts keep the division from being cut to a whole number.
    if (m_RewardProgressBar != nullptr)
        m_RewardProgressBar->SetValue(static_cast<float>(alba.m_iCnt) / static_cast<float>(kProgressGoal));
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : 0;
    SetText(m_TitleLabel, alba.m_AlbaName[language == UserData::kKorean ? 0 : 1]);
    SetText(m_CntLabel, engine::Format("{0} / {1}", alba.m_iCnt, kProgressGoal));
    // The timer stood at 0: the first refresh happens now, the next a second later.
    if (ShowsRunningJob()) {
        fUpdateTime = 1.0f;
        // This has an effect only while the job board is marked visible, which is why
        // AlbaWindow::OpenWindow sets m_isVisible before it fills the slots.
        RefreshCountdown();
    }
}

void AlbaSlot::UpdateCountdown(float dt) {
    // For every other slot the timer does not move, so only one slot of the board refreshes.
    if (!ShowsRunningJob()) return;
    fUpdateTime -= dt;
    if (!(fUpdateTime < 0.0f)) return;
    fUpdateTime = 1.0f;
    RefreshCountdown();
}

// Also guarantees that the row and the user data exist, which RefreshCountdown relies on.
bool AlbaSlot::ShowsRunningJob() const {
    return m_pALB != nullptr && Main::m_UserData != nullptr &&
           m_pALB->m_Index == Main::m_UserData->m_AlbaIndex;
}

// Reads the user data without a check; both callers ask ShowsRunningJob first.
void AlbaSlot::RefreshCountdown() {
    const int remaining = SecondsUntil(Main::m_UserData->m_AlbaEndTime);
    const bool visible = Main::m_AlbaWindow != nullptr && Main::m_AlbaWindow->m_isVisible;
    if (!visible) return;
    // At zero or below the start controls, which carry the countdown text, give way to the collect
    // controls. Above zero it is the other way round.
    if (remaining <= 0) {
        Show(m_AlbaStartRoot, false);
        Show(m_AlbaEndRoot, true);
    } else {
        Show(m_AlbaStartRoot, true);
        Show(m_AlbaEndRoot, false);
        SetText(m_StateLabel, CountdownText(remaining));
    }
}

void AlbaSlot::Update() {
    const engine::Time* time = GetTime();
    UpdateCountdown(time != nullptr ? time->deltaTime : 0.0f);
}

void AlbaSlot::ClickStartAlba() {
    if (Main::m_UserData == nullptr || m_pALB == nullptr) return;
    // The day's count is rolled over before it is tested; otherwise a full count from yesterday
    // would refuse the first job of a new day.
    if (Main::m_AlbaWindow != nullptr) Main::m_AlbaWindow->RollTodayAlbaCnt();
    // With a limit of 10, a count of 9 still allows the tenth job and a count of 10 is refused.
    if (Main::m_UserData->m_TodayAlbaCnt > kDailyLimit - 1) {
        QueueMessage(GameText(kTextDailyLimit));
        return;
    }
    // A click while another job runs is ignored without a message. The user data is not touched
    // here; RES_startalba sets it when the server has answered.
    if (Main::m_UserData->m_AlbaIndex == -1 && Main::m_AlbaWindow != nullptr)
        Main::m_AlbaWindow->StartStep(Main::m_AlbaWindow->REQ_startalba(m_pALB->m_Index));
}

void AlbaSlot::ClickRewardx1() {
    // Collects the plain pay, sent as "x2" = "0".
    if (Main::m_AlbaWindow != nullptr) Main::m_AlbaWindow->StartStep(Main::m_AlbaWindow->REQ_endalba(false));
}

void AlbaSlot::ClickRewardx3() {
    // Only asks the question and sends nothing. The collection follows once the video has been
    // watched, through the m_OnAlbaReward callback that AlbaWindow::InitGUI sets.
    QueueMessage(GameMessageType::AlbaAdsX2Reward, engine::Format(GameText(kTextVideoAsk), m_AdsReward));
}

}  // namespace stylist
