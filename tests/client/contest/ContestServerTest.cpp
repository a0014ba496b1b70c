// The contest against the real stylist-server over loopback HTTP: other
// players enter outfits, the signed-in client votes through the dressing
// room's vote button, meets the vote lock, and sees the ranking.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "client/data/ErrorList.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

const char* kOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

template <class Pred>
bool RunUntil(engine::App& app, Pred done, double seconds = 20.0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        app.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Idle() {
    return !Main::m_PHPServerLayer->isSending();
}

// Presses OK on every plain message until the link is idle; the texts seen.
std::vector<std::string> Settle(engine::App& app) {
    std::vector<std::string> seen;
    MessageBoxManager& box = *Main::m_MessageBoxManager;
    RunUntil(app, [&] {
        if (box.isShow) {
            seen.push_back(box.m_CurWindowInfo.exp);
            box.ClickYes();
        }
        return Idle() && !box.isShow && box.m_YesNoWindows.empty();
    });
    return seen;
}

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
        ASSERT_TRUE(entered && entered->result == "1") << server.Log();
    }

    engine::HeadlessOptions headless;
    headless.dataFolder = server.Folder() + "/client";
    headless.cacheFolder = server.Folder() + "/client/cache";
    headless.deviceId = "contest-itest-device";
    headless.languageCode = "en";
    engine::Platform platform = engine::MakeHeadlessPlatform(headless);
    platform.http = std::make_unique<engine::CurlHttp>();
    engine::AppOptions appOptions;
    appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
    engine::App app(std::move(platform), appOptions);
    ClientSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadText(
        "{\"server_url\":\"" + server.Url() + "\",\"cipher_key\":\"" + server.CipherKey() + "\"}", "settings",
        &error))
        << error;
    GameScene scene(app, std::move(settings));
    ASSERT_TRUE(scene.Build(&error)) << error;

    app.RunFrames(2);
    ASSERT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin"));
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    ASSERT_TRUE(RunUntil(app, [&] { return room.m_isVisible && Idle(); })) << server.Log();
    Settle(app);

    // The vote button opens a round of four of the others' entries.
    ContestWindow& contest = *Main::m_ContestWindow;
    room.ClickVote();
    ASSERT_TRUE(RunUntil(app, [&] { return contest.m_isVisible && Idle(); })) << server.Log();
    ASSERT_EQ(contest.m_ContestList.size(), 4u);
    for (const DeckInfo& entry : contest.m_ContestList) {
        EXPECT_NE(entry.m_UserID, Main::m_UserData->m_ID);
        EXPECT_EQ(entry.GetCostumeString(), kOutfit);
    }
    const int rank = contest.m_ContestList[1].m_ivoterank;
    contest.m_ContestSlotList[1]->ClickVote();
    EXPECT_FALSE(contest.m_isVisible) << "one group: the vote closes the window";
    ASSERT_TRUE(RunUntil(app, [&] { return Main::m_UserData->m_VoteLockEndTime > 0 && Idle(); }))
        << server.Log();
    const std::vector<std::string> seen = Settle(app);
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
    ASSERT_TRUE(RunUntil(app, [&] { return !ranking.m_RankingList.empty() && Idle(); })) << server.Log();
    ASSERT_EQ(ranking.m_RankingList.size(), 3u);
    EXPECT_EQ(ranking.m_RankingList[0].m_iLikeCnt, 1);
    EXPECT_EQ(ranking.m_RankingList[1].m_iLikeCnt, 0);
    EXPECT_EQ(ranking.m_RankingSlot[0]->m_LikeCntLabel->Text(), "1");
    EXPECT_EQ(ranking.m_RankingSlot[0]->m_UserNameLabel->Text(), "Other");
    EXPECT_TRUE(ranking.m_RankingSlot[2]->node().ActiveSelf());
}

}  // namespace
}  // namespace stylist::test
