#pragma once
// A headless client playing against the real stylist-server over loopback
// HTTP: the shared headless client on the libcurl link with settings that
// point at the test server, and the guest sign-in and the message-box
// driving that every such test needs. Frames are paced in real time, since
// the server answers on its own clock.

#include <string>
#include <utility>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/LoginWindow.h"
#include "client/net/PHPServerLayer.h"
#include "engine/core/App.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {

struct LivePlayerOptions {
    std::string languageCode = "en";
    // Empty: <server folder>/<device id>, so that a device signing in again
    // finds its own files. The cache is <data>/cache.
    std::string dataFolder;
};

// Which messages Settle answers on the way.
enum class SettleAnswers { Any, PlainOnly };

class LivePlayer : public HeadlessClient {
  public:
    LivePlayer(servertest::TestServer& server, const std::string& deviceId, LivePlayerOptions options = {})
        : HeadlessClient({.language = options.languageCode,
                          .dataFolder = options.dataFolder.empty() ? server.Folder() + "/" + deviceId
                                                                   : options.dataFolder,
                          .deviceId = deviceId,
                          .link = LinkKind::Curl,
                          .settings = SettingsText(server.Url(), server.CipherKey())}) {
        TryBuild();
    }

    // Built() and Error() say whether the scene was built, and why not.
    engine::App& App() { return *app; }

    static bool Idle() { return !Main::m_PHPServerLayer->isSending(); }

    // Lets the scene start, then touches the login window's guest button.
    bool PressGuestLogin() {
        Frames(2);
        engine::Node* login = GUI_IDManager::FindNode(LoginWindow::kMainPanelId);
        engine::Node* guest = login != nullptr ? login->Find("GuestButton") : nullptr;
        if (guest == nullptr) return false;
        const ScriptRunner::Outcome tapped = Tap(*guest);
        EXPECT_TRUE(tapped.ok) << tapped.found;
        return tapped.ok;
    }
    // Runs until the dressing room shows with the link idle.
    bool WaitForRoom() {
        return RunUntil([] { return Main::m_SelectCharWindow->m_isVisible && Idle(); });
    }
    // The whole road to the dressing room, the sign-in notices answered.
    bool SignIn() { return PressGuestLogin() && WaitForRoom() && Settle(); }

    // Runs until the link is idle and no message waits, answering messages
    // on the way (each answered one is remembered).
    bool Settle(SettleAnswers answers = SettleAnswers::Any) {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        return RunUntil([&] {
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
        const bool shown = RunUntil([&] {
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
    std::vector<std::string> m_Seen;
};

}  // namespace stylist::test
