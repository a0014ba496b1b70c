// The job board and the job pop-up on a headless scene with a scripted link:
// listing, locks, the countdown, the limits before sending, both answers and
// the video collection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/ads/VideoRewardAds.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/jobs/AlbaPopUpWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/net/GoldPanel.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "tables/AlbaTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

// Drives the job board, its slots and the job pop-up on a DressClient whose server answers the
// tests write by hand. A test sets the running job, its end time and Main::m_ServerTime, opens or
// updates a window, then compares labels, visible parts, posted requests and queued messages.
// After a press come a few frames before the posted requests are read, and Reply then feeds an
// answer to the request that went out. The windows are reached through Main's statics, so nothing
// here works before SetUp has built the client.
class Jobs : public ::testing::Test {
  protected:
    void SetUp() override { client = std::make_unique<DressClient>(folder); }
    AlbaWindow& Board() { return *Main::m_AlbaWindow; }
    // Skips pooled slots that show no job, so positions in the result follow the listing and not
    // the pool. In these tests Slots()[0] is job 1.
    std::vector<AlbaSlot*> Slots() {
        std::vector<AlbaSlot*> used;
        for (AlbaSlot* slot : Board().m_SlotList)
            if (slot->m_isUse) used.push_back(slot);
        return used;
    }
    // Takes a zero-based position, while m_AlbaIndex and the requests count jobs from 1: Run(2,
    // ...) starts the job that Job(1) returns. A position past the table throws through at().
    AlbaTable& Job(int position) { return *client->Tables().m_ALB.at(static_cast<std::size_t>(position)); }
    // Writes the state a "startalba" answer would leave, without any request. The windows do not
    // follow until they are opened or updated; an index of -1 means that no job runs.
    void Run(int job, std::int64_t endTime) {
        client->User().m_AlbaIndex = job;
        client->User().m_AlbaEndTime = endTime;
    }
    static bool Shown(engine::Node* node) { return node != nullptr && node->ActiveSelf(); }

    // Declared before the client because the client is built on it: members are destroyed in
    // reverse order, so the folder outlives its user.
    TempFolder folder;
    std::unique_ptr<DressClient> client;
};

TEST_F(Jobs, ListsEveryJobWithItsPayLockAndCounter) {
    // The same points leave the fourth job locked, so one listing covers both sides of the lock.
    client->User().m_Point = Job(2).m_OpenPoint;  // equal opens it
    Job(0).m_iCnt = 100;
    Board().OpenWindow();
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), client->Tables().m_ALB.size());
    EXPECT_EQ(slots[0]->node().Name(), "0");
    EXPECT_EQ(slots[0]->m_NeedMinLabel->m_Text, "0.5 min");  // job 1: 0.5 minutes, 2 jewels
    // The number in brackets is the pay after a video, three times the plain one: 2 * 3 = 6, the
    // value kept in m_AdsReward.
    EXPECT_EQ(slots[0]->m_RewardRubyLabel->m_Text, "2 (6)");
    EXPECT_EQ(slots[0]->m_AdsReward, 6);
    EXPECT_EQ(slots[0]->m_CntLabel->m_Text, "100 / 100");
    EXPECT_FLOAT_EQ(slots[0]->m_RewardProgressBar->m_Value, 1.0f);
    EXPECT_EQ(slots[0]->m_TitleLabel->m_Text, "Convenience Store");
    // A whole number of minutes prints without decimals, while job 1 above keeps its half.
    EXPECT_EQ(slots[1]->m_NeedMinLabel->m_Text, "5 min");
    EXPECT_EQ(slots[0]->m_StateLabel->m_Text, "Ready to start");
    EXPECT_FALSE(Shown(slots[2]->m_LockObj));
    EXPECT_TRUE(Shown(slots[3]->m_LockObj));
    // A locked job's details and buttons would lie under the lock's plate.
    EXPECT_FALSE(Shown(slots[3]->m_DetailRoot));
    EXPECT_FALSE(Shown(slots[3]->m_BtnRoot));
    EXPECT_TRUE(Shown(slots[2]->m_DetailRoot));
    EXPECT_EQ(slots[3]->m_NeedPointLabel->m_Text,
              "Needs " + std::to_string(Job(3).m_OpenPoint) + " style points");
    EXPECT_EQ(Board().m_AlbaCntLabel->m_Text, "0 / 10 done");
    // A second listing reuses the pool.
    const std::size_t pooled = Board().m_SlotList.size();
    Board().UpdateWindow();
    EXPECT_EQ(Board().m_SlotList.size(), pooled);
}

TEST_F(Jobs, StartChecksTheDailyLimitAndARunningJobBeforeSending) {
    Board().OpenWindow();
    client->User().m_TodayAlbaCnt = 10;
    Board().UpdateWindow();
    EXPECT_EQ(Board().m_AlbaCntLabel->m_Text, "10 / 10 done");
    // Posted requests pile up over the client's life, so the test compares counts instead of
    // expecting zero.
    const std::size_t before = client->http->AllPosted().size();
    Slots()[1]->ClickStartAlba();
    // Gives a request time to go out; without these frames an unchanged count could just mean "not
    // sent yet".
    client->Frames(3);
    EXPECT_EQ(client->http->AllPosted().size(), before);
    ASSERT_FALSE(client->Messages().empty());
    EXPECT_EQ(client->Messages().back().text, Main::m_ErrorList->GetErrorText(123));
    client->ClearMessages();

    // One below the limit of ten, so this is the last start of the day that may go out.
    client->User().m_TodayAlbaCnt = 9;
    Slots()[1]->ClickStartAlba();
    client->Frames(3);
    EXPECT_EQ(client->LastCommand(), "startalba");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"AlbaIndex\":\"2\""));
    // After the first field come the job, its end time and the day's new count. The count of 10
    // comes from the answer and shows on the board without an UpdateWindow here.
    client->Reply(DressClient::AnswerLine("startalba", "1", "x`2`1700000300`10`&"));
    EXPECT_EQ(client->User().m_AlbaIndex, 2);
    EXPECT_EQ(client->User().m_AlbaEndTime, 1700000300);
    EXPECT_EQ(Board().m_AlbaCntLabel->m_Text, "10 / 10 done");

    // A job runs: another start press sends nothing, and only its own slot keeps controls.
    client->User().m_TodayAlbaCnt = 0;
    // The day's count was just put back to 0, so only the running job can hold the next press
    // back.
    const std::size_t posted = client->http->AllPosted().size();
    Slots()[0]->ClickStartAlba();
    client->Frames(3);
    EXPECT_EQ(client->http->AllPosted().size(), posted);
    // Compares the job's own index and not the slot's position: job 2 sits in the second slot.
    for (AlbaSlot* slot : Slots()) EXPECT_EQ(Shown(slot->m_BtnRoot), slot->m_pALB->m_Index == 2);

    // A refusal queues the empty message and changes nothing.
    client->User().m_AlbaIndex = -1;
    // Job 2 had to be cleared first, or this press would stop before sending and the refusal would
    // have no request to answer.
    Slots()[0]->ClickStartAlba();
    client->Frames(3);
    client->Reply(DressClient::AnswerLine("startalba", "0", ""));
    EXPECT_EQ(client->User().m_AlbaIndex, -1);
    ASSERT_FALSE(client->Messages().empty());
    EXPECT_EQ(client->Messages().back().text, "");
}

TEST_F(Jobs, TheDaysCountTurnsOverAtTheServersMidnightWhileTheBoardIsOpen) {
    // Signed in at 23:59:50 UTC with the day's ten jobs done.
    Main::m_ServerTime = 19675.0 * 86400 + 86390;
    client->User().m_TodayAlbaCnt = 10;
    // The count is stored with the day it belongs to. Stamped with the current server day, the ten
    // stay valid until the clock reaches the next day.
    client->User().m_TodayAlbaDay = ServerDay(Main::m_ServerTime);
    Board().OpenWindow();
    client->Frames(30);
    EXPECT_EQ(Board().m_AlbaCntLabel->m_Text, "10 / 10 done");
    // The clock started ten seconds before midnight: 86390 + 10.5 = 86400.5, just into the next
    // day. Nothing reopens or updates the board here, so it has to notice the change by itself.
    client->RunFor(10.5);
    EXPECT_EQ(client->User().m_TodayAlbaCnt, 0);
    EXPECT_EQ(Board().m_AlbaCntLabel->m_Text, "0 / 10 done") << "the open board shows the new day";
    // And a start goes out at once, with no "come back tomorrow".
    Slots()[1]->ClickStartAlba();
    client->Frames(3);
    EXPECT_EQ(client->LastCommand(), "startalba");
    EXPECT_THAT(client->Messages(), ::testing::IsEmpty());
}

TEST_F(Jobs, TheRunningJobsStartButtonIsDisabledAndLooksIt) {
    Board().OpenWindow();
    for (AlbaSlot* slot : Slots()) {
        ASSERT_NE(slot->m_StartBtn, nullptr);
        EXPECT_TRUE(slot->m_StartBtn->IsEnabled());
    }
    // Ten minutes ahead of the server clock, which puts the slot in its countdown and not in its
    // collect part.
    Run(1, static_cast<std::int64_t>(Main::m_ServerTime) + 600);
    Board().UpdateWindow();
    // Kept across the later UpdateWindow, which relies on the board refilling its pooled slots in
    // place.
    AlbaSlot& running = *Slots()[0];
    ASSERT_TRUE(Shown(running.m_AlbaStartRoot)) << "the countdown shows beside it";
    EXPECT_FALSE(running.m_StartBtn->IsEnabled());
    EXPECT_EQ(running.m_StartBtn->node().GetComponent<engine::Sprite>()->m_SpriteName, "btn_disabled");
    auto* caption = running.m_StartBtn->node().GetComponentInChildren<engine::Label>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_LT(caption->m_Color.r, 0.9f) << "its caption greys with it";
    // Tap goes the way of a real touch, whereas calling ClickStartAlba would bypass the button's
    // disabled state.
    EXPECT_FALSE(client->Tap(running.m_StartBtn->node()).ok) << "no finger presses it";
    // Collected: the board is idle and every start works again.
    client->User().m_AlbaIndex = -1;
    Board().UpdateWindow();
    EXPECT_TRUE(running.m_StartBtn->IsEnabled());
    EXPECT_EQ(running.m_StartBtn->node().GetComponent<engine::Sprite>()->m_SpriteName, "btn_normal");
}

TEST_F(Jobs, CountdownShowsTimeLeftThenTheCollectPart) {
    struct Case {
        double clock;
        std::int64_t end;
        bool collect;
        // Null where the collect part is expected, as the state label is then not compared.
        const char* text;
    };
    // Less than one whole second left counts as finished: 1000 - 999.4 = 0.6 gives the collect
    // part, while 1000 - 999.0 = 1 still counts down. Hours run past a day: 90061 = 25 * 3600 + 60
    // + 1 reads 25:01:01.
    const Case cases[] = {
        {1000.0, 1000, true, nullptr},
        {999.0, 1000, false, "00:00:01"},
        {999.4, 1000, true, nullptr},
        {0.0, 90061, false, "25:01:01"},
    };
    Board().OpenWindow();
    for (const Case& c : cases) {
        Run(1, c.end);
        // No frame runs between this line and the checks, so the clock keeps its exact fraction.
        Main::m_ServerTime = c.clock;
        Board().UpdateWindow();
        AlbaSlot* slot = Slots()[0];
        EXPECT_EQ(Shown(slot->m_AlbaEndRoot), c.collect) << c.end - c.clock;
        EXPECT_EQ(Shown(slot->m_AlbaStartRoot), !c.collect) << c.end - c.clock;
        if (c.text != nullptr) {
            EXPECT_EQ(slot->m_StateLabel->m_Text, c.text);
        }
    }
}

TEST_F(Jobs, CollectNamesTheRunningJobAndShowsTheMessagesInOrder) {
    Run(2, 100);
    Main::m_ServerTime = 200.0;
    Board().OpenWindow();
    Slots()[0]->ClickRewardx1();  // any slot's button names the running job
    client->Frames(3);
    EXPECT_EQ(client->LastCommand(), "endalba");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"AlbaIndex\":\"2\""));
    EXPECT_THAT(client->LastJson(), HasSubstr("\"x2\":\"0\""));
    // The fields after the first are the job, its new counter, the jewel total, the jewels earned
    // and the item granted. The item of -1 means none, so a single message follows.
    client->Reply(DressClient::AnswerLine("endalba", "1", "x`2`30`1234`5`-1`&"));
    EXPECT_EQ(Job(1).m_iCnt, 30);
    EXPECT_EQ(client->User().m_HaveJewel, 1234);
    EXPECT_EQ(client->User().m_AlbaIndex, -1);
    EXPECT_EQ(client->User().m_AlbaEndTime, 0);
    EXPECT_TRUE(Board().m_isVisible);
    auto shown = client->Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Job done! You earned 5 jewels.");
    client->ClearMessages();

    Run(1, 100);
    Board().CloseWindow();
    Slots()[0]->ClickRewardx1();
    client->Frames(3);
    const int item = Job(0).m_RewardItemIndex;
    client->Item(item).m_isBuy = 0;
    // Recounts the points with the item taken away. Were it still counted as owned, the difference
    // checked below would be wrong.
    Main::m_GoldPanel->UpdatePoint();
    const std::int64_t pointsBefore = client->User().m_Point;
    client->Reply(DressClient::AnswerLine("endalba", "1", "x`1`100`1300`2`" + std::to_string(item) + "`&"));
    EXPECT_EQ(client->Item(item).m_isBuy, 1);
    // The granted item's points count at once, on the panel too.
    EXPECT_EQ(client->User().m_Point, pointsBefore + client->Item(item).m_iPoint);
    // With an item worth nothing, the sum above would hold even if the points were never
    // recounted.
    EXPECT_GT(client->Item(item).m_iPoint, 0);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kPointLabelId)->Text(),
              std::to_string(client->User().m_Point));
    EXPECT_TRUE(Board().m_isVisible);  // opened again even though it was closed
    shown = client->Messages();
    // The item's message comes before the pay, so the order of the two entries is part of the
    // check.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, Main::m_ErrorList->GetErrorText(119));
    EXPECT_EQ(shown[0].item, item);
    EXPECT_EQ(shown[1].text, "Job done! You earned 2 jewels.");
}

TEST_F(Jobs, VideoCollectAsksFirstAndPaysThroughTheRewardedVideo) {
    Run(1, 100);
    Main::m_ServerTime = 200.0;
    Board().OpenWindow();
    const std::size_t before = client->http->AllPosted().size();
    // Only queues the question; the request has to wait for the video's reward.
    Slots()[0]->ClickRewardx3();
    auto shown = client->Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, GameMessageType::AlbaAdsX2Reward);
    EXPECT_EQ(shown[0].text, "Watch a video to get 6 jewels?");
    client->Frames(3);
    EXPECT_EQ(client->http->AllPosted().size(), before);  // nothing sent before the video
    // Replaces the yes press and the video itself: the kind of reward is set by hand, then the
    // callback is fired directly.
    Main::m_VideoRewardAds->m_AdsType = AdsType::AlbaReward;
    Main::m_VideoRewardAds->OnAdRewarded({});
    client->Frames(3);
    EXPECT_EQ(client->LastCommand(), "endalba");
    // "1" marks a collection paid through the video, "0" the plain one. The field is called x2
    // although the pay is tripled.
    EXPECT_THAT(client->LastJson(), HasSubstr("\"x2\":\"1\""));
}

TEST_F(Jobs, PopUpShowsTheRunningJob) {
    AlbaPopUpWindow* popUp = client->scene->UiRoot()->GetComponentInChildren<AlbaPopUpWindow>(true);
    ASSERT_NE(popUp, nullptr);
    popUp->OpenWindow();
    EXPECT_FALSE(popUp->m_isVisible);  // no job runs
    Job(0).m_iCnt = 30;
    // 30 of 120 gives the slider value 0.25 checked below.
    Job(0).m_BoyMaxLovePoint = 120;
    Run(1, 1000);
    Main::m_ServerTime = 999.0;
    popUp->OpenWindow();
    ASSERT_TRUE(popUp->m_isVisible);
    EXPECT_FLOAT_EQ(popUp->m_BoyLovePointSlider->m_Value, 0.25f);
    EXPECT_EQ(popUp->m_AlbaTimeLabel->m_Text, "0.5 min");
    EXPECT_EQ(popUp->m_RewardJewelLabel2->m_Text, "2");
    EXPECT_EQ(popUp->m_BoyNameLabel->m_Text, "Minjun");
    EXPECT_EQ(popUp->m_AlbaLeftTimeLabel->m_Text, "00:00:01");
    EXPECT_FALSE(Shown(popUp->m_EndAlbaBtnObj));
    EXPECT_FALSE(popUp->m_AlbaAniImageRoot->Children().empty());
    Main::m_ServerTime = 1000.0;
    // Called by hand with the elapsed seconds, so no frame moves the clock. At 1000 the end time
    // is reached and nothing is left to count.
    popUp->UpdateCountdown(1.1f);
    EXPECT_TRUE(Shown(popUp->m_EndAlbaBtnObj));
    EXPECT_EQ(popUp->m_AlbaLeftTimeLabel->m_Text, "00:00:01");  // keeps its last text
    Job(0).m_BoyMaxLovePoint = 0;
    // With a maximum of 0 the share 30 / 0 has no value; the slider has to read 0 instead.
    popUp->UpdateWindow();
    EXPECT_FLOAT_EQ(popUp->m_BoyLovePointSlider->m_Value, 0.0f);
}

}  // namespace
}  // namespace stylist::test
