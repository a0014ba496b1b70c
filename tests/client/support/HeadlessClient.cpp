/*
 * Builds a complete client without a screen and gives tests the means to drive it and look inside.
 * The constructor assembles the platform, keeps raw pointers to its services and hands ownership
 * to the app; the scene is made there but built only by Build or TryBuild, which must run before
 * the helpers that go through Main. On the scripted link a test posts by acting on the client,
 * reads the post back with LastJson or LastRecord, and answers it with Reply, which also runs the
 * frames that handle the answer.
 */
#include "tests/client/support/HeadlessClient.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <utility>

#include "client/app/ClientSettings.h"
#include "client/app/GUI_IDManager.h"
#include "client/net/GoldPanel.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "protocol/Answer.h"
#include "tables/ErrorList.h"

namespace stylist::test {

std::string SettingsText(const std::string& url, const std::string& key, const std::string& extra) {
    // The key always comes first, so each later part can begin with a comma. Key K, address U and
    // extra "a":1 give {"cipher_key":"K","server_url":"U","a":1}. Nothing is escaped, so key and
    // address must not contain quotes or backslashes.
    std::string json = "{\"cipher_key\":\"" + key + "\"";
    if (!url.empty()) json += ",\"server_url\":\"" + url + "\"";
    if (!extra.empty()) json += "," + extra;
    return json + "}";
}

// GoogleTest finds this by argument-dependent lookup and uses it to print messages in failed
// comparisons, so it must stay in the namespace of ShownMessage.
void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << "{type " << static_cast<int>(message.type) << ", \"" << message.text << "\"";
    if (message.item != -1) *out << ", item " << message.item;
    *out << "}";
}

HeadlessClient::HeadlessClient(HeadlessClientOptions options) {
    if (options.dataFolder.empty()) {
        m_OwnFolder = std::make_unique<TempFolder>();
        m_DataFolder = m_OwnFolder->Path();
    } else {
        m_DataFolder = options.dataFolder;
    }
    engine::HeadlessOptions headless;
    headless.dataFolder = m_DataFolder;
    headless.cacheFolder = m_DataFolder / "cache";
    headless.outputFolder = options.outputFolder;
    headless.deviceId = options.deviceId;
    headless.languageCode = options.language;
    headless.startEpochSeconds = options.startEpochSeconds;
    engine::Platform platform = engine::MakeHeadlessPlatform(headless);
    // The client brings no link of its own: the platform must have one.
    if (options.link == LinkKind::Curl) {
        platform.http = std::make_unique<engine::CurlHttp>();
    } else {
        auto scripted = std::make_unique<ScriptedHttp>(kTestKey);
        // The raw pointer is taken before the move empties the unique_ptr. The object itself does
        // not move, so the pointer stays good for as long as the app lives.
        http = scripted.get();
        platform.http = std::move(scripted);
    }
    // Replacements go in before the casts below, so that the casts look at the services really
    // used. With a test's own audio of another type, `audio` becomes null.
    if (options.renderer != nullptr) platform.renderer = std::move(options.renderer);
    if (options.audio != nullptr) platform.audio = std::move(options.audio);
    audio = dynamic_cast<engine::RecordingAudio*>(platform.audio.get());
    appControl = dynamic_cast<engine::RecordingAppControl*>(platform.appControl.get());
    browser = dynamic_cast<engine::RecordingBrowser*>(platform.browser.get());
    ads = dynamic_cast<engine::ScriptedRewardedAds*>(platform.ads.get());
    gallery = dynamic_cast<engine::FolderGallery*>(platform.gallery.get());
    share = dynamic_cast<engine::FolderShareSheet*>(platform.share.get());

    engine::AppOptions appOptions;
    appOptions.resourceRoot = options.resourceRoot.empty() ? STYLIST_SOURCE_ROOT : options.resourceRoot;
    app = std::make_unique<engine::App>(std::move(platform), appOptions);
    if (!options.scene) return;

    ClientSettings settings;
    m_SettingsLoaded = settings.LoadText(options.settings, "test settings", &m_Error);
    // Broken settings fail the test here, but the constructor carries on; m_SettingsLoaded then
    // makes TryBuild refuse, with the loader's reason still in m_Error.
    EXPECT_TRUE(m_SettingsLoaded) << m_Error;
    scene = std::make_unique<GameScene>(*app, std::move(settings));
}

HeadlessClient::~HeadlessClient() {
    // Explicit resets are needed because m_OwnFolder is declared after app and scene and would
    // otherwise be destroyed before them, removing the data folder while they still exist.
    scene.reset();
    app.reset();
}

ScriptRunner::Outcome HeadlessClient::Tap(engine::Node& node) {
    if (scene == nullptr) return ScriptRunner::Outcome::Fail("the client was made without a scene");
    return ScriptRunner(*app, *scene).Tap(node);
}

ScriptRunner::Outcome HeadlessClient::Tap(int widgetId) {
    engine::Node* node = GUI_IDManager::FindNode(widgetId);
    // An unknown id becomes a failed outcome with a reason instead of a null dereference.
    if (node == nullptr) return ScriptRunner::Outcome::Fail("no widget has id " + std::to_string(widgetId));
    return Tap(*node);
}

bool HeadlessClient::TryBuild() {
    if (scene == nullptr) {
        // Fills in a reason only when none is recorded yet. A client made without a scene never
        // reads its settings, so m_Error is normally empty here.
        if (m_Error.empty()) m_Error = "the client was made without a scene";
        return false;
    }
    if (!m_SettingsLoaded) return false;
    m_Built = scene->Build(&m_Error);
    return m_Built;
}

bool HeadlessClient::Build() {
    const bool built = TryBuild();
    EXPECT_TRUE(built) << m_Error;
    return built;
}

void HeadlessClient::SignInByHand() {
    // The frame has to run first, because it loads the tables; the English texts and the user's
    // fields are then set on top.
    Frames(1);
    Main::m_ErrorList->Load_ErrorListFile(ErrorList::kErrorListFile, UserData::kEnglish);
    UserData& user = User();
    user.m_ID = "user-1";
    user.m_NickName = "Mina";
    user.iLoginKey = 7;
    user.m_AlbaIndex = -1;
    // Comes last, so that the panel updates with the user's fields already in place.
    Main::m_GoldPanel->UpdateBuyState();
}

UserData& HeadlessClient::User() {
    return *Main::m_UserData;
}

GameTableManager& HeadlessClient::Tables() {
    return *Main::m_GameTableManager;
}

MessageBoxManager& HeadlessClient::Box() {
    return *Main::m_MessageBoxManager;
}

std::vector<ShownMessage> HeadlessClient::Messages() {
    std::vector<ShownMessage> all;
    const MessageBoxManager& box = Box();
    if (box.isShow)
        all.push_back(
            {box.m_CurWindowInfo.WindowType, box.m_CurWindowInfo.exp, box.m_CurWindowInfo.m_ShowItemIndex});
    for (const auto& queued : box.m_YesNoWindows)
        all.push_back({queued.WindowType, queued.exp, queued.m_ShowItemIndex});
    return all;
}

std::vector<std::string> HeadlessClient::MessageTexts() {
    std::vector<std::string> texts;
    // The vector is a temporary of copies, so the texts can be moved out without touching the box.
    for (ShownMessage& message : Messages()) texts.push_back(std::move(message.text));
    return texts;
}

void HeadlessClient::ClearMessages() {
    // With the queue emptied first, nothing is waiting when the shown message is taken down.
    Box().m_YesNoWindows.clear();
    if (Box().isShow) Box().ShowMessage(false);
}

std::string HeadlessClient::AnswerLine(const std::string& command, const std::string& result,
                                       const std::string& payload) {
    return protocol::BuildAnswerLine(command, result, payload);
}

void HeadlessClient::Reply(const std::string& line) {
    // A failed ASSERT leaves only this function, so the calling test runs on after the failure is
    // recorded.
    ASSERT_NE(http, nullptr) << "only the scripted link is answered by hand";
    ASSERT_TRUE(http->Answer(line)) << "no exchange is open for " << line;
    Frames(2);
}

void HeadlessClient::Reply(const std::string& command, const std::string& result,
                           const std::string& payload) {
    Reply(AnswerLine(command, result, payload));
}

void HeadlessClient::Drain() {
    ASSERT_NE(http, nullptr) << "only the scripted link is answered by hand";
    // Handling an answer can post the next request, hence the loop; the limit of ten rounds keeps
    // a client that posts again each time from running forever.
    for (int round = 0; round < 10 && http->OpenCount() > 0; ++round) Reply(LastCommand(), "2", "");
}

std::size_t HeadlessClient::Posted() const {
    return http == nullptr ? 0 : http->AllPosted().size();
}

std::string HeadlessClient::LastCommand() const {
    if (http == nullptr) return {};
    const std::vector<std::string> commands = http->Commands();
    return commands.empty() ? std::string() : commands.back();
}

std::string HeadlessClient::LastJson() const {
    // The zero check also covers a null link, and it keeps Posted() - 1 from wrapping round to a
    // huge index.
    return Posted() == 0 ? std::string() : http->JsonOf(Posted() - 1);
}

std::vector<std::pair<std::string, std::string>> HeadlessClient::LastRecord() const {
    std::vector<std::pair<std::string, std::string>> members;
    const std::string json = LastJson();
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    // An empty record, as when nothing was posted, fails to parse and ends here too.
    if (parser.parse(json).get(object) != simdjson::SUCCESS) {
        ADD_FAILURE() << "the last record is not a JSON object: " << json;
        return members;
    }
    for (const auto field : object) {
        std::string_view value;
        if (field.value.get(value) != simdjson::SUCCESS)
            ADD_FAILURE() << field.key << " is not a string: " << json;
        // Key and value are views into the parser's memory, so they are copied before the parser
        // goes. A value that is not a string is reported above and still listed, as an empty text.
        members.emplace_back(std::string(field.key), std::string(value));
    }
    return members;
}

}  // namespace stylist::test
