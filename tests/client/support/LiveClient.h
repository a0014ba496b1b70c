#pragma once
// A headless client playing against the real stylist-server over loopback
// HTTP: the libcurl link, a scene whose settings point at the test server,
// the guest sign-in and the message-box driving that every such test needs.
// Frames are paced in real time, since the server answers on its own clock.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/PHPServerLayer.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {

// Runs frames until `done` holds or `seconds` of real time pass.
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

struct LivePlayerOptions {
    std::string languageCode = "en";
    // Empty: <server folder>/<device id>, so that a device signing in again
    // finds its own files. The cache is <data>/cache.
    std::string dataFolder;
};

// Which messages Settle answers on the way.
enum class SettleAnswers { Any, PlainOnly };

class LivePlayer {
  public:
    LivePlayer(servertest::TestServer& server, const std::string& deviceId, LivePlayerOptions options = {}) {
        engine::HeadlessOptions headless;
        const std::string data =
            options.dataFolder.empty() ? server.Folder() + "/" + deviceId : options.dataFolder;
        headless.dataFolder = data;
        headless.cacheFolder = data + "/cache";
        headless.deviceId = deviceId;
        headless.languageCode = options.languageCode;
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        platform.http = std::make_unique<engine::CurlHttp>();
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        m_App = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        if (!settings.LoadText(
                "{\"server_url\":\"" + server.Url() + "\",\"cipher_key\":\"" + server.CipherKey() + "\"}",
                "settings", &m_Error))
            return;
        m_Scene = std::make_unique<GameScene>(*m_App, std::move(settings));
        m_Built = m_Scene->Build(&m_Error);
    }
    // The scene goes first: its windows still reach the app while they close.
    ~LivePlayer() {
        m_Scene.reset();
        m_App.reset();
    }
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    // The settings loaded and the scene was built; Error() says why not.
    bool Built() const { return m_Built; }
    const std::string& Error() const { return m_Error; }
    engine::App& App() { return *m_App; }

    static bool Idle() { return !Main::m_PHPServerLayer->isSending(); }

    // Lets the scene start, then presses the login window's guest button.
    bool PressGuestLogin() {
        m_App->RunFrames(2);
        return Main::CallOp("LoginWindow", "ClickGuestLogin");
    }
    // Runs until the dressing room shows with the link idle.
    bool WaitForRoom() {
        return RunUntil(*m_App, [] { return Main::m_SelectCharWindow->m_isVisible && Idle(); });
    }
    // The whole road to the dressing room, the sign-in notices answered.
    bool SignIn() { return PressGuestLogin() && WaitForRoom() && Settle(); }

    // Runs until the link is idle and no message waits, answering messages
    // on the way (each answered one is remembered).
    bool Settle(SettleAnswers answers = SettleAnswers::Any) {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        return RunUntil(*m_App, [&] {
            if (box.isShow && (answers == SettleAnswers::Any ||
                               box.m_CurWindowInfo.WindowType == GameMessageType::NorMessage)) {
                m_Seen.push_back(box.m_CurWindowInfo.exp);
                box.ClickYes();
            }
            return Idle() && !box.isShow && box.m_YesNoWindows.empty();
        });
    }
    // Runs until the box shows a message of `type`, answering (and
    // remembering) the others on the way, then presses Yes.
    bool Confirm(GameMessageType type) {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        const bool shown = RunUntil(*m_App, [&] {
            if (!box.isShow) return false;
            if (box.m_CurWindowInfo.WindowType == type) return true;
            m_Seen.push_back(box.m_CurWindowInfo.exp);
            box.ClickYes();
            return false;
        });
        if (shown) box.ClickYes();
        return shown;
    }
    // Settles, then hands over the messages seen since the last call.
    std::vector<std::string> TakeSeen() {
        Settle();
        return std::exchange(m_Seen, {});
    }
    const std::vector<std::string>& Seen() const { return m_Seen; }

  private:
    std::unique_ptr<engine::App> m_App;
    std::unique_ptr<GameScene> m_Scene;
    std::string m_Error;
    bool m_Built = false;
    std::vector<std::string> m_Seen;
};

}  // namespace stylist::test
