#pragma once
// A headless client whose server link talks to a ScriptedHttp: the real
// scene (layout, tables, windows), driven frame by frame, with a wall clock
// the test moves by hand for request timeouts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/Stage.h"
#include "client/net/PHPServerLayer.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/RecordingAppControl.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/core/App.h"
#include "protocol/Answer.h"
#include "tables/ErrorList.h"
#include "tests/client/net/ScriptedHttp.h"

namespace stylist::test {

inline constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";
inline constexpr const char* kTestUrl = "http://scripted.test/api";
inline constexpr const char* kTestDevice = "dev-4242-abcd";

// The fields of a sign-in answer record, by number; tests change single ones.
inline std::vector<std::string> LoginFields() {
    return {"Mina", "acc-77",       "5150", "sec", "31337", "1500",       "",           "",     "", "-1",
            "0",    "1700000000.5", "12",   "3",   "8.0",   "1700000100", "1700000200", "2001", "7"};
}

inline std::string LoginAnswer(const std::vector<std::string>& fields = LoginFields(),
                               const std::string& result = "1") {
    protocol::PayloadBuilder payload;
    payload.Record(std::span<const std::string>(fields));
    return protocol::BuildAnswerLine("login", result, payload.Text());
}

struct QueuedMessage {
    GameMessageType type;
    std::string text;
};

class NetClient {
  public:
    struct Options {
        std::string language = "ko";
        std::string extraSettings;  // more members of the settings object
        bool withUrl = true;

        static Options Language(std::string code) {
            Options options;
            options.language = std::move(code);
            return options;
        }
        static Options Settings(std::string extra) {
            Options options;
            options.extraSettings = std::move(extra);
            return options;
        }
        static Options NoUrl() {
            Options options;
            options.withUrl = false;
            return options;
        }
    };

    NetClient() : NetClient(Options{}) {}
    explicit NetClient(const Options& options) {
        engine::HeadlessOptions headless;
        const std::string folder = ::testing::TempDir() + "stylist-net-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        headless.dataFolder = folder;
        headless.cacheFolder = folder + "/cache";
        headless.deviceId = kTestDevice;
        headless.languageCode = options.language;
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        auto scripted = std::make_unique<ScriptedHttp>(kTestKey);
        http = scripted.get();
        platform.http = std::move(scripted);
        audio = static_cast<engine::RecordingAudio*>(platform.audio.get());
        appControl = static_cast<engine::RecordingAppControl*>(platform.appControl.get());
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);

        std::string json = std::string("{\"cipher_key\":\"") + kTestKey + "\"";
        if (options.withUrl) json += std::string(",\"server_url\":\"") + kTestUrl + "\"";
        if (!options.extraSettings.empty()) json += "," + options.extraSettings;
        json += "}";
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(json, "test settings", &error)) << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
        Link().m_RealClock = [this] { return wallClock; };
    }
    ~NetClient() {
        scene.reset();
        app.reset();
    }

    PHPServerLayer& Link() { return *Main::m_PHPServerLayer; }
    Stage& GetStage() { return *Main::m_Stage; }
    GAMEROOMSTATE State() { return Main::m_Stage->GetState(); }
    void Frames(int n) { app->RunFrames(n); }

    // Title music, then the login window on the next frame.
    void ToTitle() { Frames(2); }
    void PressGuest() { ASSERT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin")); }
    // From the title screen through a good sign-in answer.
    void SignIn(const std::string& answer = LoginAnswer()) {
        ToTitle();
        PressGuest();
        Frames(1);
        ASSERT_TRUE(http->Answer(answer));
        Frames(1);
    }

    // The message shown now (if any) and then the queue, in order.
    std::vector<QueuedMessage> Messages() const {
        std::vector<QueuedMessage> all;
        const MessageBoxManager& box = *Main::m_MessageBoxManager;
        if (box.isShow) all.push_back({box.m_CurWindowInfo.WindowType, box.m_CurWindowInfo.exp});
        for (const auto& queued : box.m_YesNoWindows) all.push_back({queued.WindowType, queued.exp});
        return all;
    }

    double wallClock = 1000.0;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    ScriptedHttp* http = nullptr;
    engine::RecordingAudio* audio = nullptr;
    engine::RecordingAppControl* appControl = nullptr;
};

}  // namespace stylist::test
