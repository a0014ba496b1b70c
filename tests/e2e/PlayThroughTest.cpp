// A play-through of the game against the real server on loopback, by
// touches only (a finger's press and release through the hit test, keys,
// the stick dragged), once in Korean and once in English. Each screen is
// saved as a PNG under the build folder for a person to look at. HOME and
// the XDG folders point into a temporary folder and the gallery and share
// sheet are the headless ones, so nothing of the user's is written and no
// desktop program starts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/ScriptRunner.h"
#include "client/capture/CaptureWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/NetScriptCommands.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/UIJoystick.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/App.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TouchCheck.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::Not;

// Widget ids of the screens on the way.
constexpr int kMessageBox = 400;
constexpr int kYes = 401;
constexpr int kOk = 403;
constexpr int kRoom = 700;
constexpr int kTabGrid = 702;
constexpr int kSubTabGrid = 742;
constexpr int kCloset = 720;
constexpr int kSave = 721;
constexpr int kEnterContest = 724;
constexpr int kVote = 764;
constexpr int kRanking = 723;
constexpr int kLooks = 763;
constexpr int kJobs = 729;
constexpr int kTown = 735;
constexpr int kMail = 765;
constexpr int kFreeJewels = 727;
constexpr int kPhoto = 725;
constexpr int kOptions = 733;
constexpr int kHelp = 732;
constexpr int kOutfits = 1300;
constexpr int kOutfitsClose = 1302;
constexpr int kPreview = 2900;
constexpr int kPreviewClose = 2901;
constexpr int kRankingWindow = 1500;
constexpr int kRankingClose = 1501;
constexpr int kContestWindow = 1600;
constexpr int kJobBoard = 1900;
constexpr int kJobBoardClose = 1901;
constexpr int kJobPopUp = 2100;
constexpr int kJobPopUpEnd = 2110;
constexpr int kTownWindow = 2700;
constexpr int kTownBack = 2702;
constexpr int kStoreWindow = 2800;
constexpr int kStoreLeave = 2814;
constexpr int kStoreItems = 2811;
constexpr int kCapture = 1700;
constexpr int kCaptureClose = 1701;
constexpr int kCaptureSave = 1703;
constexpr int kCaptureShare = 1704;
constexpr int kOptionsWindow = 2200;
constexpr int kOptionsClose = 2201;
constexpr int kMusic = 2202;
constexpr int kEffects = 2203;
constexpr int kChangeName = 2204;
constexpr int kFriendCode = 2205;
constexpr int kNameInput = 3103;
constexpr int kNameOk = 3101;
constexpr int kNameClose = 3102;
constexpr int kTutorial = 2300;
constexpr int kTutorialClose = 2301;

// An outfit the contest's other entrants wear.
constexpr const char* kEntrantOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

// A job needs half a minute of the server's clock before it is collected.
constexpr double kJobSeconds = 30.0;

bool Shown(int id) {
    engine::Node* node = GUI_IDManager::FindNode(id);
    return node != nullptr && node->ActiveInHierarchy();
}

// The first shown node named `name` under `root` that takes touches.
engine::Node* FindShownControl(engine::Node& root, std::string_view name) {
    if (!root.ActiveSelf()) return nullptr;
    if (root.Name() == name && engine::TouchControlOf(root) != nullptr) return &root;
    for (const auto& child : root.Children()) {
        if (engine::Node* found = FindShownControl(*child, name)) return found;
    }
    return nullptr;
}

// Points of the 640 x 960 screen as the `touch` and `drag` commands take them.
std::string ScreenPoint(engine::Vec2 design) {
    return std::to_string(static_cast<int>(design.x + engine::kDesignWidth / 2)) + " " +
           std::to_string(static_cast<int>(engine::kDesignHeight / 2 - design.y));
}

class PlayThroughTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // Nothing of the user's: the per-user folders are the test's own.
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR"}) {
            const fs::path folder = m_Home.Path() / name;
            fs::create_directories(folder);
            setenv(name, (name == std::string("HOME") ? m_Home.Path() : folder).c_str(), 1);
        }
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        m_Shots = fs::path(STYLIST_PLAY_DIR) / GetParam();
        fs::remove_all(m_Shots);
        fs::create_directories(m_Shots);
        m_Session = engine::SdlSession::Open({"play-through", 640, 960, true, false});
        ASSERT_NE(m_Session, nullptr);
        auto renderer = std::make_unique<engine::SdlRenderer>(
            m_Session->RendererHandle(), engine::Resources(STYLIST_SOURCE_ROOT), /*present=*/false);
        m_Client = std::make_unique<HeadlessClient>(
            HeadlessClientOptions{.language = GetParam(),
                                  .dataFolder = m_Home.Path() / "data",
                                  .outputFolder = m_Home.Path() / "output",
                                  .deviceId = std::string("play-through-") + GetParam(),
                                  .link = LinkKind::Curl,
                                  .settings = SettingsText(m_Server.Url(), m_Server.CipherKey()),
                                  .renderer = std::move(renderer)});
        ASSERT_TRUE(m_Client->Build());
        m_Runner = std::make_unique<ScriptRunner>(*m_Client->app, *m_Client->scene);
        AddNetScriptCommands(*m_Runner);
    }
    void TearDown() override {
        m_Runner.reset();
        m_Client.reset();
        m_Session.reset();
    }

    engine::App& App() { return *m_Client->app; }

    // Runs script lines; a failure names the step and the line.
    bool Script(const std::string& lines) {
        std::string report;
        if (m_Runner->RunText(lines + "quit\n", m_Step, &report) == 0) return true;
        ADD_FAILURE() << report << "\nserver log:\n" << m_Server.Log();
        return false;
    }
    bool Press(int id) { return Script("press " + std::to_string(id) + "\n"); }
    bool PressAndSettle(int id) { return Press(id) && Settle(); }
    bool PressNode(engine::Node* node, std::string_view what) {
        if (node == nullptr) {
            ADD_FAILURE() << m_Step << ": no shown " << what;
            return false;
        }
        const ScriptRunner::Outcome outcome = m_Runner->Tap(*node);
        if (!outcome.ok) ADD_FAILURE() << m_Step << ": touching " << what << ": " << outcome.found;
        return outcome.ok;
    }
    // Drags the list around `node` until the node shows inside it, as a
    // finger brings a clipped entry into view.
    bool Reveal(engine::Node& node) {
        const engine::Control* control = engine::TouchControlOf(node);
        engine::ScrollView* view = nullptr;
        for (engine::Node* n = node.Parent(); n != nullptr && view == nullptr; n = n->Parent()) {
            view = n->GetComponent<engine::ScrollView>();
        }
        for (int i = 0; i < 12 && control != nullptr && view != nullptr; ++i) {
            const std::string why = engine::WhyNotTouchable(*control);
            const engine::Rect area = view->HitRect();
            const engine::Rect hit = control->HitRect();
            const bool inside = hit.Left() >= area.Left() && hit.Right() <= area.Right() &&
                                hit.Bottom() >= area.Bottom() && hit.Top() <= area.Top();
            if (why.empty() && inside) return true;
            engine::Vec2 away = hit.center - area.center;
            if (view->m_Movement == engine::ScrollMovement::Horizontal) away.y = 0;
            if (view->m_Movement == engine::ScrollMovement::Vertical) away.x = 0;
            away.x = std::clamp(away.x, -area.size.x * 0.4f, area.size.x * 0.4f);
            away.y = std::clamp(away.y, -area.size.y * 0.4f, area.size.y * 0.4f);
            if (!Script("drag " + ScreenPoint(area.center) + " " + ScreenPoint(area.center - away) +
                        " 0.3\n")) {
                return false;
            }
        }
        return control != nullptr && engine::WhyNotTouchable(*control).empty();
    }
    bool PressNamed(engine::Node* under, std::string_view name) {
        return PressNode(under != nullptr ? FindShownControl(*under, name) : nullptr, name);
    }
    // Frames paced in real time until `done`, for answers of the server.
    template <class Pred>
    bool Until(Pred done, const char* what, double seconds = 15.0) {
        if (test::RunUntil(App(), done, seconds)) return true;
        ADD_FAILURE() << m_Step << ": " << what << " did not happen\nserver log:\n" << m_Server.Log();
        return false;
    }
    static bool Idle() { return !Main::m_PHPServerLayer->isSending(); }
    // Waits for the link, touching OK (or Yes) on every message on the way.
    bool Settle() {
        for (int round = 0; round < 20; ++round) {
            // Quiet for a third of a second: a video's events and the request after it are over.
            int quiet = 0;
            if (!Until([&] { return (quiet = Idle() ? quiet + 1 : 0) >= 10; }, "the answer")) return false;
            if (!Shown(kMessageBox)) return Idle();
            m_Messages.push_back(Main::m_MessageBoxManager->m_CurWindowInfo.exp);
            std::printf("[%s] message: %s\n", m_Step.c_str(), m_Messages.back().c_str());
            if (!Press(Shown(kOk) ? kOk : kYes)) return false;
        }
        ADD_FAILURE() << m_Step << ": messages kept coming";
        return false;
    }
    void Shot(const std::string& name) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", ++m_ShotCount);
        Script("screenshot " + (m_Shots / (std::string(number) + "-" + name + ".png")).string() + "\n");
    }
    void Step(std::string name) {
        m_Step = std::string(GetParam()) + " " + std::move(name);
        m_Messages.clear();
    }

    TempFolder m_Home;
    servertest::TestServer m_Server;
    fs::path m_Shots;
    std::unique_ptr<engine::SdlSession> m_Session;
    std::unique_ptr<HeadlessClient> m_Client;
    std::unique_ptr<ScriptRunner> m_Runner;
    std::string m_Step;
    std::vector<std::string> m_Messages;
    int m_ShotCount = 0;
};

TEST_P(PlayThroughTest, EveryScreenByTouch) {
    UserData& user = *Main::m_UserData;
    SelectCharWindow& room = *Main::m_SelectCharWindow;

    // Four others' outfits in the contest, for the vote to show a round.
    for (int i = 0; i < 4; ++i) {
        servertest::TestClient entrant = m_Server.Client();
        const std::string device = "play-entrant-" + std::to_string(i) + "-" + GetParam();
        ASSERT_TRUE(entrant.Login(device, "Entrant")) << entrant.LastError();
        const auto entered = entrant.Send(
            "uploadcontest",
            {{"UserID", entrant.UserId()}, {"UserNickName", "Entrant"}, {"CostumeIndex", kEntrantOutfit}});
        ASSERT_TRUE(entered && entered->result == "1") << entrant.LastError() << m_Server.Log();
    }

    Step("title");
    ASSERT_TRUE(Script("frames 2\nexpect-visible 100\n"));
    Shot("title");

    Step("guest sign-in");
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(100), "GuestButton"));
    ASSERT_TRUE(Until([&] { return room.m_isVisible && Idle(); }, "the dressing room"));
    ASSERT_TRUE(Settle());
    Shot("dressing-room");

    Step("categories");
    engine::Node* tabs = GUI_IDManager::FindNode(kTabGrid);
    ASSERT_NE(tabs, nullptr);
    int shownTabs = 0;
    for (const auto& tab : tabs->Children()) shownTabs += tab->ActiveSelf() ? 1 : 0;
    ASSERT_GT(shownTabs, 1);
    std::vector<engine::Node*> tabList;
    for (const auto& tab : tabs->Children()) {
        if (tab->ActiveSelf()) tabList.push_back(tab.get());
    }
    auto pressTab = [&](int i) {
        engine::Node& tab = *tabList[static_cast<std::size_t>(i)];
        return Reveal(tab) && PressNode(&tab, "category tab " + std::to_string(i));
    };
    for (int i = 0; i < shownTabs; ++i) {
        ASSERT_TRUE(pressTab(i));
        Shot("category-" + std::to_string(i));
    }
    ASSERT_TRUE(pressTab(1));
    ASSERT_TRUE(Script("press-child " + std::to_string(kSubTabGrid) + " 1\n"));
    Shot("sub-tab");

    // The lists show what each item costs; a player picks by what shows.
    auto slotOf = [&](int buyType, std::int64_t mostJewels) -> engine::Node* {
        for (ItemListSlot* slot : room.m_SlotList2) {
            if (!slot->m_isUse || slot->m_pITM == nullptr || !slot->node().ActiveInHierarchy()) continue;
            if (slot->m_pITM->m_BuyType != buyType) continue;
            if (buyType == ItemListSlot::kBuyJewel && slot->m_pITM->m_isPrice > mostJewels) continue;
            if (slot->m_pITM->m_isBuy != 0) continue;
            if (engine::WhyNotTouchable(*engine::TouchControlOf(slot->node())).empty()) return &slot->node();
        }
        return nullptr;
    };
    auto findInTabs = [&](int buyType, std::int64_t mostJewels) -> engine::Node* {
        for (int i = 0; i < shownTabs; ++i) {
            if (!pressTab(i)) return nullptr;
            if (engine::Node* slot = slotOf(buyType, mostJewels)) return slot;
        }
        return nullptr;
    };

    Step("buy with jewels");
    const std::int64_t jewels = user.m_HaveJewel;
    ASSERT_TRUE(PressNode(findInTabs(ItemListSlot::kBuyJewel, jewels), "an item priced in jewels"));
    ASSERT_TRUE(Script("frames 1\nexpect-visible 400\n"));
    Shot("buy-question");
    ASSERT_TRUE(PressAndSettle(kYes));
    EXPECT_LT(user.m_HaveJewel, jewels) << "the jewels paid";
    Shot("bought");

    Step("unlock by video");
    const std::size_t videosBefore = m_Client->ads->ShowCount();
    ASSERT_TRUE(PressNode(findInTabs(ItemListSlot::kBuyVideo, 0), "an item unlocked by a video"));
    ASSERT_TRUE(Settle());
    EXPECT_GT(m_Client->ads->ShowCount(), static_cast<int>(videosBefore));
    Shot("unlocked-by-video");

    Step("free-jewel video");
    const std::int64_t beforeVideo = user.m_HaveJewel;
    ASSERT_TRUE(PressAndSettle(kFreeJewels));
    EXPECT_GT(user.m_HaveJewel, beforeVideo);
    Shot("free-jewels");

    Step("save an outfit");
    ASSERT_TRUE(PressAndSettle(kSave));
    Shot("outfit-saved");

    Step("load and delete an outfit");
    ASSERT_TRUE(PressAndSettle(kCloset));
    ASSERT_TRUE(Shown(kOutfits));
    Shot("closet");
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kOutfits), "Load") && Settle());
    if (!Shown(kOutfits)) {
        ASSERT_TRUE(Press(kCloset));
    }
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kOutfits), "Delete") && Settle());
    Shot("outfit-deleted");
    if (Shown(kOutfits)) {
        ASSERT_TRUE(Press(kOutfitsClose));
    }

    Step("preset preview");
    ASSERT_TRUE(PressAndSettle(kLooks));
    ASSERT_TRUE(Shown(kPreview));
    Shot("preset-preview");
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kPreview), "Item1") && Settle());
    Shot("preset-item-tried");
    if (Shown(kPreview)) {
        ASSERT_TRUE(Press(kPreviewClose));
    }

    Step("contest entry");
    ASSERT_TRUE(PressAndSettle(kEnterContest));
    Shot("contest-entered");

    Step("vote");
    ASSERT_TRUE(PressAndSettle(kVote));
    if (Shown(kContestWindow)) {
        Shot("vote");
        if (FindShownControl(*GUI_IDManager::FindNode(kContestWindow), "Vote") != nullptr) {
            ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kContestWindow), "Vote") && Settle());
            Shot("voted");
        }
        if (Shown(kContestWindow)) {
            ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kContestWindow), "Close"));
        }
    } else {
        ADD_FAILURE() << m_Step << ": no round to vote on";
    }

    Step("ranking");
    ASSERT_TRUE(PressAndSettle(kRanking));
    ASSERT_TRUE(Shown(kRankingWindow));
    Shot("ranking");
    ASSERT_TRUE(Press(kRankingClose));

    Step("job start");
    ASSERT_TRUE(PressAndSettle(kJobs));
    ASSERT_TRUE(Shown(kJobBoard));
    AlbaWindow& board = *Main::m_AlbaWindow;
    ASSERT_FALSE(board.m_SlotList.empty());
    AlbaSlot& job = *board.m_SlotList[0];
    ASSERT_TRUE(PressNamed(&job.node(), "StartBtn") && Settle());
    const auto jobStarted = std::chrono::steady_clock::now();
    ASSERT_EQ(user.m_AlbaIndex, job.m_pALB->m_Index);
    Shot("job-running");
    ASSERT_TRUE(Press(kJobBoardClose));

    Step("town");
    servertest::TestClient other = m_Server.Client();
    ASSERT_TRUE(other.Login(std::string("play-other-") + GetParam(), "Bora")) << other.LastError();
    ASSERT_TRUE(PressAndSettle(kTown));
    ASSERT_TRUE(Shown(kTownWindow));
    Shot("town");
    ASSERT_TRUE(Script("key D 0.5\nkey A 0.5\nkey W 0.3\nkey S 0.3\n"));
    UIJoystick* stick = Main::m_LobbyCharManager->m_Joystick;
    ASSERT_NE(stick, nullptr);
    const engine::TouchSpot base = engine::FindTouchSpot(*stick);
    ASSERT_THAT(base.problem, IsEmpty());
    ASSERT_TRUE(
        Script("drag " + ScreenPoint(base.at) + " " + ScreenPoint(base.at + engine::Vec2{40, 0}) + " 0.5\n"));
    // The other player, reporting from near the heroine, walks into view.
    const LobbyVec3 here = Main::m_LobbyCharManager->m_MyLobbyChar != nullptr
                               ? Main::m_LobbyCharManager->m_MyLobbyChar->Position()
                               : LobbyVec3{};
    auto report = [&] {
        return other.Send("reportmypos", {{"UserID", other.UserId()},
                                          {"id", "0"},
                                          {"LastChatMessage", ""},
                                          {"PosX", std::to_string(static_cast<int>(here.x + 120))},
                                          {"PosY", std::to_string(static_cast<int>(here.y))},
                                          {"CostumeIndex", "0,-1,-1,-1"},
                                          {"StageType", "0"}});
    };
    ASSERT_TRUE(report()) << other.LastError();
    auto bora = [] {
        for (LobbyCharSlot2* slot : Main::m_LobbyCharManager->m_OtherCharList)
            if (slot->m_isUse && slot->m_LobbyCharData.m_NickName == "Bora") return slot;
        return static_cast<LobbyCharSlot2*>(nullptr);
    };
    ASSERT_TRUE(Until([&] { return bora() != nullptr; }, "the other player's avatar"));
    App().RunFor(2.0);
    Shot("town-second-player");

    engine::Node* townWindow = GUI_IDManager::FindNode(kTownWindow);
    for (const char* storeName : {"Store1", "Store2", "Store3"}) {
        Step(std::string("town ") + storeName);
        engine::Node* store = townWindow->FindDeep(storeName);
        ASSERT_NE(store, nullptr);
        // Walk towards the store until it is on the screen.
        for (int i = 0; i < 40 && !engine::WhyNotTouchable(*engine::TouchControlOf(*store)).empty(); ++i) {
            const bool left = store->WorldPosition().x < 0.0f;
            ASSERT_TRUE(Script(std::string("key ") + (left ? "A" : "D") + " 0.5\n"));
        }
        ASSERT_TRUE(PressNode(store, storeName));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Shown(kStoreWindow));
        Shot(std::string("store-") + storeName);
        if (storeName == std::string("Store1")) {
            const std::int64_t before = user.m_HaveJewel;
            TownStoreWindow& shop = *Main::m_TownStoreWindow;
            engine::Node* item = nullptr;
            for (ItemListSlot* slot : shop.m_SlotList2) {
                if (slot->m_isUse && slot->m_pITM != nullptr && slot->node().ActiveInHierarchy() &&
                    slot->m_pITM->m_BuyType == ItemListSlot::kBuyJewel && slot->m_pITM->m_isPrice <= before &&
                    slot->m_pITM->m_isBuy == 0 &&
                    engine::WhyNotTouchable(*engine::TouchControlOf(slot->node())).empty()) {
                    item = &slot->node();
                    break;
                }
            }
            ASSERT_TRUE(PressNode(item, "a store item priced in jewels"));
            ASSERT_TRUE(Script("frames 1\n"));
            if (Shown(kMessageBox)) Shot("store-buy-question");
            ASSERT_TRUE(Settle());
            EXPECT_LT(user.m_HaveJewel, before);
            Shot("store-bought");
        }
        ASSERT_TRUE(PressAndSettle(kStoreLeave));
    }
    Step("back to the room");
    ASSERT_TRUE(PressAndSettle(kTownBack));
    ASSERT_TRUE(Shown(kRoom));

    Step("mailbox");
    ASSERT_TRUE(PressAndSettle(kMail));
    engine::Node* mail = Main::m_MailBoxWindow->m_MainPanel;
    ASSERT_TRUE(mail != nullptr && mail->ActiveInHierarchy());
    Shot("mailbox");
    const std::int64_t beforeMail = user.m_HaveJewel;
    if (FindShownControl(*mail, "Receive") != nullptr) {
        ASSERT_TRUE(PressNamed(mail, "Receive") && Settle());
    }
    ASSERT_TRUE(PressNamed(mail, "AllGet") && Settle());
    Shot("mail-collected");
    EXPECT_GT(user.m_HaveJewel, beforeMail) << "the welcome mail's jewels";
    if (mail->ActiveInHierarchy()) {
        ASSERT_TRUE(PressNamed(mail, "Close"));
    }

    Step("nickname");
    ASSERT_TRUE(Press(kOptions));
    ASSERT_TRUE(Shown(kOptionsWindow));
    Shot("options");
    ASSERT_TRUE(Press(kChangeName));
    ASSERT_TRUE(Script("type " + std::to_string(kNameInput) + " Rosie\n"));
    Shot("nickname");
    ASSERT_TRUE(PressAndSettle(kNameOk));
    EXPECT_EQ(user.m_NickName, "Rosie");
    if (Shown(3100)) {
        ASSERT_TRUE(Press(kNameClose));
    }

    Step("friend code");
    if (!Shown(kOptionsWindow)) {
        ASSERT_TRUE(Press(kOptions));
    }
    ASSERT_TRUE(Press(kFriendCode));
    engine::Node* friends = Main::m_FriendCodeWindow->m_MainPanel;
    ASSERT_TRUE(friends != nullptr && friends->ActiveInHierarchy());
    // No id of its own: the field is touched, then typed into.
    ASSERT_TRUE(PressNamed(friends, "Input"));
    ASSERT_TRUE(Script("frames 1\n"));
    Main::m_FriendCodeWindow->m_MessageInputLabel->SetText("12345");
    Shot("friend-code");
    ASSERT_TRUE(PressNamed(friends, "Send") && Settle());
    EXPECT_THAT(m_Messages, Not(IsEmpty())) << "the answer to the code is shown";
    if (friends->ActiveInHierarchy()) {
        ASSERT_TRUE(PressNamed(friends, "Close"));
    }

    Step("birth date");
    if (!Shown(kOptionsWindow)) {
        ASSERT_TRUE(Press(kOptions));
    }
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kOptionsWindow), "BirthDate"));
    engine::Node* age = Main::m_InputAgeWindow->m_MainPanel;
    ASSERT_TRUE(age != nullptr && age->ActiveInHierarchy());
    ASSERT_TRUE(PressNamed(age, "Next"));
    ASSERT_TRUE(PressNamed(age, "Prev"));
    Shot("birth-date");
    ASSERT_TRUE(PressNamed(age, "OK") && Settle());
    if (age->ActiveInHierarchy()) {
        ASSERT_TRUE(PressNamed(age, "Close"));
    }

    Step("options switches");
    if (!Shown(kOptionsWindow)) {
        ASSERT_TRUE(Press(kOptions));
    }
    ASSERT_TRUE(Press(kMusic));
    ASSERT_TRUE(Press(kEffects));
    Shot("options-switched");
    ASSERT_TRUE(Press(kMusic));
    ASSERT_TRUE(Press(kEffects));
    ASSERT_TRUE(Press(kOptionsClose));

    Step("capture");
    ASSERT_TRUE(Press(kPhoto));
    // The room hides its controls for a moment, takes the picture, then shows it.
    ASSERT_TRUE(Script("wait-visible " + std::to_string(kCapture) + " 5\n"));
    Shot("capture");
    ASSERT_TRUE(PressAndSettle(kCaptureSave));
    EXPECT_THAT(m_Client->gallery->Saves(), Not(IsEmpty()));
    ASSERT_TRUE(PressAndSettle(kCaptureShare));
    EXPECT_THAT(m_Client->share->Shares(), Not(IsEmpty()));
    if (Shown(kCapture)) {
        ASSERT_TRUE(Press(kCaptureClose));
    }

    Step("tutorial");
    ASSERT_TRUE(Press(kHelp));
    ASSERT_TRUE(Shown(kTutorial));
    Shot("tutorial");
    ASSERT_TRUE(Press(kTutorialClose));

    Step("job collect");
    // The rest of the job's half minute, in real time: the server's clock decides.
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStarted).count();
    if (waited < kJobSeconds + 1.0) {
        ASSERT_TRUE(Script("sleep " + std::to_string(kJobSeconds + 1.0 - waited) + "\n"));
    }
    ASSERT_TRUE(PressAndSettle(kJobs));
    Shot("job-finished");
    const std::int64_t beforeCollect = user.m_HaveJewel;
    ASSERT_TRUE(PressNamed(job.m_AlbaEndRoot, "Btn") && Settle());
    if (Shown(kJobPopUp)) {
        Shot("job-pop-up");
        ASSERT_TRUE(PressAndSettle(kJobPopUpEnd));
    }
    EXPECT_GT(user.m_HaveJewel, beforeCollect);
    EXPECT_EQ(user.m_AlbaIndex, -1);
    if (Shown(kJobBoard)) {
        ASSERT_TRUE(Press(kJobBoardClose));
    }

    Step("back in the room");
    ASSERT_TRUE(Script("expect-visible 700\nexpect-state SELECTCHAR\n"));
    Shot("room-again");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PlayThroughTest, ::testing::Values("ko", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace stylist::test
