// The contest against the real stylist-server over loopback HTTP: other
// players enter outfits, the signed-in client votes through the dressing
// room's vote button, meets the vote lock, and sees the ranking.

#include <gtest/gtest.h>

#include <string>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/ErrorList.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

const char* kOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

TEST(ContestWithServer, VoteThroughTheRoomThenTheLockThenTheRanking) {
    servertest::TestServerOptions options;
    options.economyJson = "\"vote_lock_seconds\":3600";
    servertest::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    for (int i = 0; i < 5; ++i) {
        servertest::TestClient other = server.Client();
        ASSERT_TRUE(other.Login("contest-other-" + std::to_string(i), "Other"));
        const auto entered =
            other.Send("uploadcontest",
                       {{"UserID", other.UserId()}, {"UserNickName", "Other"}, {"CostumeIndex", kOutfit}});
        ASSERT_TRUE(entered) << other.LastError();
        ASSERT_EQ(entered->result, "1") << server.Log();
    }

    LivePlayer player(server, "contest-itest-device");
    ASSERT_TRUE(player.Built()) << player.Error();
    engine::App& app = player.App();

    ASSERT_TRUE(player.PressGuestLogin());
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    ASSERT_TRUE(player.WaitForRoom()) << server.Log();
    player.TakeSeen();

    // The vote button opens a round of four of the others' entries.
    ContestWindow& contest = *Main::m_ContestWindow;
    room.ClickVote();
    ASSERT_TRUE(RunUntil(app, [&] { return contest.m_isVisible && LivePlayer::Idle(); })) << server.Log();
    ASSERT_EQ(contest.m_ContestList.size(), 4u);
    // The others' entries and the season's house entries (the shipped presets), the least seen first.
    for (const DeckInfo& entry : contest.m_ContestList) EXPECT_NE(entry.m_UserID, Main::m_UserData->m_ID);
    const int rank = contest.m_ContestList[1].m_ivoterank;
    const std::string chosen = contest.m_ContestList[1].m_UserName;
    contest.m_ContestSlotList[1]->ClickVote();
    EXPECT_FALSE(contest.m_isVisible) << "one group: the vote closes the window";
    ASSERT_TRUE(RunUntil(app, [&] { return Main::m_UserData->m_VoteLockEndTime > 0 && LivePlayer::Idle(); }))
        << server.Log();
    const std::vector<std::string> seen = player.TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Main::m_ErrorList->GetErrorText(ContestWindow::kTextVoteResultBase + rank));
    EXPECT_NEAR(static_cast<double>(Main::m_UserData->m_VoteLockEndTime), Main::m_ServerTime + 3600, 5.0);

    // The lock now runs: the button asks for a video instead.
    room.ClickVote();
    app.RunFrames(1);
    ASSERT_TRUE(Main::m_MessageBoxManager->isShow);
    EXPECT_EQ(Main::m_MessageBoxManager->m_CurWindowInfo.WindowType, GameMessageType::VoteAds);
    Main::m_MessageBoxManager->ClickNo();

    // The ranking leads with the liked entry.
    ContestRankingWindow& ranking = *Main::m_ContestRankingWindow;
    room.ClickContestRankingBtn();
    EXPECT_TRUE(ranking.m_isVisible);
    ASSERT_TRUE(RunUntil(app, [&] { return !ranking.m_RankingList.empty() && LivePlayer::Idle(); }))
        << server.Log();
    ASSERT_EQ(ranking.m_RankingList.size(), 3u);
    EXPECT_EQ(ranking.m_RankingList[0].m_iLikeCnt, 1);
    EXPECT_EQ(ranking.m_RankingList[1].m_iLikeCnt, 0);
    EXPECT_EQ(ranking.m_RankingSlot[0]->m_LikeCntLabel->Text(), "1");
    EXPECT_EQ(ranking.m_RankingSlot[0]->m_UserNameLabel->Text(), chosen);
    EXPECT_TRUE(ranking.m_RankingSlot[2]->node().ActiveSelf());
    EXPECT_EQ(ranking.m_iSeason, 1) << "a fresh server runs its first season";
    EXPECT_TRUE(ranking.m_SeasonLabel->node().ActiveSelf());
}

}  // namespace
}  // namespace stylist::test
