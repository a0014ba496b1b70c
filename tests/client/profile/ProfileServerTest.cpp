// The profile windows against the real stylist-server over loopback HTTP:
// a nickname change, birth year and month kept across sign-ins, and a friend
// code entered by a second player (own code, accepted, entered twice, unknown).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/data/ErrorList.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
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

// One signed-in player on its own device.
class Player {
  public:
    Player(servertest::TestServer& server, const std::string& device) {
        engine::HeadlessOptions headless;
        headless.dataFolder = server.Folder() + "/" + device;
        headless.cacheFolder = server.Folder() + "/" + device + "/cache";
        headless.deviceId = device;
        headless.languageCode = "en";
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        platform.http = std::make_unique<engine::CurlHttp>();
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(
            "{\"server_url\":\"" + server.Url() + "\",\"cipher_key\":\"" + server.CipherKey() + "\"}",
            "settings", &error))
            << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
        app->RunFrames(2);
        EXPECT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin"));
        signedIn = RunUntil(*app, [] { return Main::m_SelectCharWindow->m_isVisible; }) && Settle();
    }
    ~Player() {
        scene.reset();
        app.reset();
    }

    // Runs until the link is idle and no message waits, remembering and
    // answering every message on the way.
    bool Settle() {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        return RunUntil(*app, [&] {
            if (box.isShow) {
                seen.push_back(box.m_CurWindowInfo.exp);
                box.ClickYes();
            }
            return !Main::m_PHPServerLayer->isSending() && !box.isShow && box.m_YesNoWindows.empty();
        });
    }
    // The messages seen since the last call.
    std::vector<std::string> Seen() {
        Settle();
        return std::exchange(seen, {});
    }
    static std::string Text(int code) { return Main::m_ErrorList->GetErrorText(code); }

    void EnterFriendCode(const std::string& code) {
        FriendCodeWindow& window = *Main::m_FriendCodeWindow;
        window.OpenWindow();
        window.m_MessageInputLabel->SetText(code);
        window.ClickSendMessage();
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    std::vector<std::string> seen;
    bool signedIn = false;
};

TEST(ProfileWithServer, NicknameAndBirthAreStoredOnTheServer) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    {
        Player player(server, "profile-itest-a");
        ASSERT_TRUE(player.signedIn) << server.Log();
        player.Seen();

        NameChangeWindow& names = *Main::m_NameChangeWindow;
        names.OpenWindow();
        names.m_NameInput->SetText("Star Girl");
        names.ClickOK();
        EXPECT_EQ(player.Seen(), (std::vector<std::string>{Player::Text(129)})) << server.Log();
        EXPECT_EQ(Main::m_UserData->m_NickName, "Star Girl");
        EXPECT_EQ(Main::m_GoldPanel->m_NickNameLabel->Text(), "Star Girl");
        EXPECT_FALSE(names.m_isVisible);
        EXPECT_FALSE(names.m_isSendMessage);

        InputAgeWindow& age = *Main::m_InputAgeWindow;
        age.OpenWindow();
        age.m_YearLabel->SetText("~1980");
        age.m_MonthLabel->SetText("7");
        age.ClickOkBtn();
        EXPECT_TRUE(player.Seen().empty());
        EXPECT_EQ(Main::m_UserData->m_BirthYear, 1980);
        EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
        EXPECT_FALSE(age.m_isVisible);

        // A month the server refuses: an empty message, the window stays open.
        age.OpenWindow();
        age.m_MonthLabel->SetText("13");
        age.ClickOkBtn();
        EXPECT_EQ(player.Seen(), (std::vector<std::string>{""}));
        EXPECT_TRUE(age.m_isVisible);
        EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
    }
    Player again(server, "profile-itest-a");
    ASSERT_TRUE(again.signedIn) << server.Log();
    EXPECT_EQ(Main::m_UserData->m_NickName, "Star Girl");
    EXPECT_EQ(Main::m_UserData->m_BirthYear, 1980);
    EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
}

TEST(ProfileWithServer, AFriendCodeIsCheckedByTheServer) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    int friendCode = 0;
    {
        Player first(server, "profile-itest-friend");
        ASSERT_TRUE(first.signedIn) << server.Log();
        friendCode = Main::m_UserData->m_RecomCode;
    }
    ASSERT_GT(friendCode, 0);

    Player player(server, "profile-itest-player");
    ASSERT_TRUE(player.signedIn) << server.Log();
    player.Seen();
    FriendCodeWindow& window = *Main::m_FriendCodeWindow;

    player.EnterFriendCode(std::to_string(Main::m_UserData->m_RecomCode));
    EXPECT_EQ(player.Seen(), (std::vector<std::string>{Player::Text(140)})) << server.Log();
    EXPECT_TRUE(window.m_isVisible);

    player.EnterFriendCode("999999999");
    EXPECT_EQ(player.Seen(), (std::vector<std::string>{Player::Text(142)}));

    player.EnterFriendCode(std::to_string(friendCode));
    EXPECT_EQ(player.Seen(), (std::vector<std::string>{Player::Text(143)}));
    EXPECT_FALSE(window.m_isVisible);

    player.EnterFriendCode(std::to_string(friendCode));
    EXPECT_EQ(player.Seen(), (std::vector<std::string>{Player::Text(141)}));
    EXPECT_TRUE(window.m_isVisible);
}

}  // namespace
}  // namespace stylist::test
