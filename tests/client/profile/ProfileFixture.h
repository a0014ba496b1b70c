#pragma once
// A headless client for the profile windows: the real scene (layout, tables,
// windows) with a scripted server link, the English texts loaded and a
// signed-in user set by hand, so that each test starts without a sign-in
// exchange.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/net/UserData.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "protocol/Answer.h"
#include "tables/ErrorList.h"
#include "tests/client/app/ClientFixture.h"
#include "tests/client/net/ScriptedHttp.h"

namespace stylist::test {

inline constexpr const char* kProfileKey = "0123456789abcdef0123456789ABCDEF";

struct ShownMessage {
    GameMessageType type;
    std::string text;
    bool operator==(const ShownMessage&) const = default;
};

class ProfileClient {
  public:
    ProfileClient() {
        engine::HeadlessOptions headless;
        headless.dataFolder = m_Data.Path();
        headless.cacheFolder = m_Data.Path() / "cache";
        headless.deviceId = "profile-device";
        headless.languageCode = "en";
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        auto scripted = std::make_unique<ScriptedHttp>(kProfileKey);
        http = scripted.get();
        platform.http = std::move(scripted);
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(std::string("{\"cipher_key\":\"") + kProfileKey +
                                          "\",\"server_url\":\"http://scripted.test/api\"}",
                                      "test settings", &error))
            << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
        app->RunFrames(1);  // tables load and the layout windows start
        Main::m_ErrorList->Load_ErrorListFile(ErrorList::kErrorListFile, UserData::kEnglish);
        UserData& user = *Main::m_UserData;
        user.m_ID = "user-1";
        user.m_NickName = "Mina";
        user.m_RecomCode = 5150;
        user.iLoginKey = 7;
    }
    ~ProfileClient() {
        scene.reset();
        app.reset();
    }

    UserData& User() { return *Main::m_UserData; }
    MessageBoxManager& Box() { return *Main::m_MessageBoxManager; }
    void Frames(int n) { app->RunFrames(n); }
    static std::string Text(int code) { return Main::m_ErrorList->GetErrorText(code); }

    // The message shown now (if any), then the queue.
    std::vector<ShownMessage> Messages() {
        std::vector<ShownMessage> all;
        if (Box().isShow) all.push_back({Box().m_CurWindowInfo.WindowType, Box().m_CurWindowInfo.exp});
        for (const auto& queued : Box().m_YesNoWindows) all.push_back({queued.WindowType, queued.exp});
        return all;
    }
    // Answers the oldest open exchange with `command`'s answer line and lets
    // the client handle it.
    void Reply(const std::string& command, const std::string& result, const std::string& payload = "") {
        ASSERT_TRUE(http->Answer(protocol::BuildAnswerLine(command, result, payload)));
        Frames(2);
    }
    std::size_t Posted() const { return http->AllPosted().size(); }
    std::string LastJson() const { return Posted() == 0 ? std::string() : http->JsonOf(Posted() - 1); }

    TempFolder m_Data;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    ScriptedHttp* http = nullptr;
};

}  // namespace stylist::test
