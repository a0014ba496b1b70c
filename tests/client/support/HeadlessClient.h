#pragma once
// The one headless client the client tests build: the headless platform with
// a data folder of its own and a server link (scripted, or libcurl for the
// real server), an App over the source tree, and the real scene built from
// the shipped layout and tables with the settings text the test gives. The
// area fixtures add what they need on top (a signed-in user, an open room).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/ScriptRunner.h"
#include "client/net/UserData.h"
#include "engine/backends/headless/FolderGallery.h"
#include "engine/backends/headless/FolderShareSheet.h"
#include "engine/backends/headless/RecordingAppControl.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/backends/headless/RecordingBrowser.h"
#include "engine/backends/headless/ScriptedRewardedAds.h"
#include "engine/core/App.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Renderer.h"
#include "tables/GameTableManager.h"
#include "tests/client/net/ScriptedHttp.h"
#include "tests/client/support/TempFolder.h"

namespace stylist::test {

// The scripted link's cipher key and the address its settings name.
inline constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";
inline constexpr const char* kTestUrl = "http://scripted.test/api";

// A settings text: the cipher key, the server address (left out when empty),
// then `extra` members as they stand ("\"a\":1,\"b\":2").
std::string SettingsText(const std::string& url, const std::string& key, const std::string& extra = "");

enum class LinkKind {
    Scripted,  // a ScriptedHttp the test answers by hand
    Curl,      // libcurl, for the real server over loopback
};

// Every member has an initializer, so that a designated initializer may
// name any few of them ({.deviceId = "x", .scene = false}) without a warning.
struct HeadlessClientOptions {
    std::string language = "en";
    // Empty: a fresh folder the client owns and removes. The cache is <data>/cache.
    std::filesystem::path dataFolder{};
    std::filesystem::path outputFolder{};  // gallery and share sheet; empty: the platform's own
    std::filesystem::path resourceRoot{};  // empty: the source tree
    std::string deviceId = "test-device";
    double startEpochSeconds = -1.0;  // the device clock's start; negative: now
    LinkKind link = LinkKind::Scripted;
    std::string settings = SettingsText(kTestUrl, kTestKey);
    // False: the App alone, for tests that compose a small scene of their own.
    bool scene = true;
    std::unique_ptr<engine::Renderer> renderer{};  // null: nothing is drawn
    std::unique_ptr<engine::Audio> audio{};        // null: the recording audio (then `audio` below)
};

// A message the box shows or holds in its queue.
struct ShownMessage {
    GameMessageType type;
    std::string text;
    int item = -1;  // the item it shows, -1 for none
    bool operator==(const ShownMessage&) const = default;
};
void PrintTo(const ShownMessage& message, std::ostream* out);

// Runs frames until `done` holds or `seconds` of real time pass, pacing them
// in real time for a server that answers on its own clock.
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

class HeadlessClient {
  public:
    // Local files in the data folder must be written before Build().
    explicit HeadlessClient(HeadlessClientOptions options = {});
    // The scene goes first: its windows still reach the app while they close.
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    // Builds the scene; a failure fails the test. TryBuild fails quietly and
    // leaves the reason in Error().
    bool Build();
    bool TryBuild();
    bool Built() const { return m_Built; }
    const std::string& Error() const { return m_Error; }
    const std::filesystem::path& DataFolder() const { return m_DataFolder; }

    // What a sign-in leaves, without the exchange: the first frame (the
    // tables load), the English texts, user "user-1" named "Mina" with login
    // key 7, and the starter items owned.
    void SignInByHand();

    void Frames(int n) { app->RunFrames(n); }
    // A finger's tap on the node's control, as the script command `press`
    // gives it (a frame down, a frame up, through the hit test); fails
    // naming why no finger reaches it.
    ScriptRunner::Outcome Tap(engine::Node& node);
    ScriptRunner::Outcome Tap(int widgetId);
    void RunFor(double seconds) { app->RunFor(seconds); }
    template <class Pred>
    bool RunUntil(Pred done, double seconds = 20.0) {
        return test::RunUntil(*app, done, seconds);
    }

    UserData& User();
    GameTableManager& Tables();
    MessageBoxManager& Box();
    // The message shown now (if any), then the queue, in order.
    std::vector<ShownMessage> Messages();
    std::vector<std::string> MessageTexts();
    void ClearMessages();

    // The scripted link. Reply answers the oldest open exchange and lets the
    // client handle it.
    void Reply(const std::string& line);
    void Reply(const std::string& command, const std::string& result, const std::string& payload = "");
    static std::string AnswerLine(const std::string& command, const std::string& result,
                                  const std::string& payload);
    // Answers every open exchange with "nothing" (result "2") for the last
    // command, so that the single link is free again.
    void Drain();
    std::size_t Posted() const;
    // The "select" and the record of the last post; empty when none.
    std::string LastCommand() const;
    std::string LastJson() const;
    // The last record's members in order, as (name, value); a record that
    // is not a flat object of strings fails the test.
    std::vector<std::pair<std::string, std::string>> LastRecord() const;

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;  // null when built without one
    // The platform's services, owned by the app.
    ScriptedHttp* http = nullptr;  // null on the libcurl link
    engine::RecordingAudio* audio = nullptr;
    engine::RecordingAppControl* appControl = nullptr;
    engine::RecordingBrowser* browser = nullptr;
    engine::ScriptedRewardedAds* ads = nullptr;
    engine::FolderGallery* gallery = nullptr;
    engine::FolderShareSheet* share = nullptr;

  private:
    std::unique_ptr<TempFolder> m_OwnFolder;
    std::filesystem::path m_DataFolder;
    std::string m_Error;
    bool m_SettingsLoaded = false;
    bool m_Built = false;
};

}  // namespace stylist::test
