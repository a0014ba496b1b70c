// The job board against the real stylist-server over loopback HTTP: sign in,
// start a job from its slot, see the server's end time and daily count, and
// have an early collection refused with the job left running.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/data/AlbaTable.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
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

TEST(JobsWithServer, StartThenAnEarlyCollectionIsRefused) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    engine::HeadlessOptions headless;
    headless.dataFolder = server.Folder() + "/client";
    headless.cacheFolder = server.Folder() + "/client/cache";
    headless.deviceId = "jobs-itest-device";
    headless.languageCode = "en";
    engine::Platform platform = engine::MakeHeadlessPlatform(headless);
    platform.http = std::make_unique<engine::CurlHttp>();
    engine::AppOptions appOptions;
    appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
    auto app = std::make_unique<engine::App>(std::move(platform), appOptions);
    ClientSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadText(
        "{\"server_url\":\"" + server.Url() + "\",\"cipher_key\":\"" + server.CipherKey() + "\"}", "settings",
        &error))
        << error;
    auto scene = std::make_unique<GameScene>(*app, std::move(settings));
    ASSERT_TRUE(scene->Build(&error)) << error;

    MessageBoxManager& box = *Main::m_MessageBoxManager;
    auto idle = [&] { return !Main::m_PHPServerLayer->isSending(); };
    auto settle = [&] {
        RunUntil(*app, [&] {
            if (box.isShow && box.m_CurWindowInfo.WindowType == GameMessageType::NorMessage) box.ClickYes();
            return idle() && !box.isShow && box.m_YesNoWindows.empty();
        });
    };
    app->RunFrames(2);
    ASSERT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin"));
    UserData& user = *Main::m_UserData;
    ASSERT_TRUE(RunUntil(*app, [&] { return Main::m_SelectCharWindow->m_isVisible && idle(); }))
        << server.Log();
    settle();
    ASSERT_EQ(user.m_AlbaIndex, -1);

    // The first job opens at 0 points and lasts half a minute.
    ASSERT_TRUE(Main::CallOp("AlbaWindow", "OpenWindow"));
    AlbaWindow& board = *Main::m_AlbaWindow;
    ASSERT_FALSE(board.m_SlotList.empty());
    AlbaSlot* first = board.m_SlotList[0];
    first->ClickStartAlba();
    ASSERT_TRUE(RunUntil(*app, [&] { return user.m_AlbaIndex == first->m_pALB->m_Index && idle(); }))
        << server.Log();
    EXPECT_EQ(user.m_TodayAlbaCnt, 1);
    EXPECT_NEAR(static_cast<double>(user.m_AlbaEndTime) - Main::m_ServerTime, 30.0, 3.0);
    EXPECT_EQ(board.m_AlbaCntLabel->m_Text, "Today 1 / 10");
    app->RunFrames(35);
    EXPECT_TRUE(first->m_AlbaStartRoot->ActiveSelf());
    EXPECT_NE(first->m_StateLabel->m_Text.find("00:00:"), std::string::npos);

    // Collecting before the end: refused, the job keeps running.
    const std::int64_t jewels = user.m_HaveJewel;
    first->ClickRewardx1();
    ASSERT_TRUE(RunUntil(*app, [&] { return box.isShow || !box.m_YesNoWindows.empty(); })) << server.Log();
    settle();
    EXPECT_EQ(user.m_AlbaIndex, first->m_pALB->m_Index);
    EXPECT_EQ(user.m_HaveJewel, jewels);

    scene.reset();
    app.reset();
}

}  // namespace
}  // namespace stylist::test
