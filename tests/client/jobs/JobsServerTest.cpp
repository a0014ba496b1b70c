// The job board against the real stylist-server over loopback HTTP: sign in,
// start a job from its slot, see the server's end time and daily count, and
// have an early collection refused with the job left running.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/AlbaTable.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

TEST(JobsWithServer, StartThenAnEarlyCollectionIsRefused) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    LivePlayer player(server, "jobs-itest-device");
    ASSERT_TRUE(player.Built()) << player.Error();
    engine::App& app = player.App();
    MessageBoxManager& box = *Main::m_MessageBoxManager;
    ASSERT_TRUE(player.PressGuestLogin());
    UserData& user = *Main::m_UserData;
    ASSERT_TRUE(player.WaitForRoom()) << server.Log();
    player.Settle(SettleAnswers::PlainOnly);
    ASSERT_EQ(user.m_AlbaIndex, -1);

    // The first job opens at 0 points and lasts half a minute.
    ASSERT_TRUE(Main::CallOp("AlbaWindow", "OpenWindow"));
    AlbaWindow& board = *Main::m_AlbaWindow;
    ASSERT_FALSE(board.m_SlotList.empty());
    AlbaSlot* first = board.m_SlotList[0];
    first->ClickStartAlba();
    ASSERT_TRUE(RunUntil(app, [&] {
        return user.m_AlbaIndex == first->m_pALB->m_Index && LivePlayer::Idle();
    })) << server.Log();
    EXPECT_EQ(user.m_TodayAlbaCnt, 1);
    EXPECT_NEAR(static_cast<double>(user.m_AlbaEndTime) - Main::m_ServerTime, 30.0, 3.0);
    EXPECT_EQ(board.m_AlbaCntLabel->m_Text, "1 / 10 done");
    app.RunFrames(35);
    EXPECT_TRUE(first->m_AlbaStartRoot->ActiveSelf());
    EXPECT_THAT(first->m_StateLabel->m_Text, HasSubstr("00:00:"));

    // Collecting before the end: refused, the job keeps running.
    const std::int64_t jewels = user.m_HaveJewel;
    first->ClickRewardx1();
    ASSERT_TRUE(RunUntil(app, [&] { return box.isShow || !box.m_YesNoWindows.empty(); })) << server.Log();
    player.Settle(SettleAnswers::PlainOnly);
    EXPECT_EQ(user.m_AlbaIndex, first->m_pALB->m_Index);
    EXPECT_EQ(user.m_HaveJewel, jewels);
}

}  // namespace
}  // namespace stylist::test
