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
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/ScriptRunner.h"
#include "client/capture/CaptureWindow.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/EffectPack.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitCodeWindow.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaSlot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/NetScriptCommands.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/TransferCodeWindow.h"
#include "client/net/TransferEnterWindow.h"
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
#include "engine/core/Node.h"
#include "engine/platform/Input.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TouchCheck.h"
#include "tables/CategoryTable.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/OutfitCode.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Widget ids of the screens on the way.
constexpr int kMessageBox = 400;
constexpr int kYes = 401;
constexpr int kOk = 403;
constexpr int kRoom = 700;
constexpr int kTabGrid = 702;
// Unlike its neighbours this is no widget id: it is matched against a category's m_Index to find
// the effects tab.
constexpr int kEffectsCategory = 18;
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
constexpr int kUndo = 766;
constexpr int kRedo = 767;
constexpr int kRandom = 768;
constexpr int kRandomAny = 769;
constexpr int kReset = 760;
constexpr int kOutfits = 1300;
constexpr int kOutfitsClose = 1302;
constexpr int kPreview = 2900;
constexpr int kPreviewClose = 2901;
constexpr int kRankingWindow = 1500;
constexpr int kRankingClose = 1501;
constexpr int kContestWindow = 1600;
constexpr int kRankingHouseMark = 20440;  // the first line's house-entry mark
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

// A job needs half a minute of the server's clock before it is collected.
constexpr double kJobSeconds = 30.0;

// An id that finds no node counts as not shown, the same as a node hidden by itself or by a
// parent. The steps can therefore ask about a window whether or not it exists at that moment.
bool Shown(int id) {
    engine::Node* node = GUI_IDManager::FindNode(id);
    return node != nullptr && node->ActiveInHierarchy();
}

// The first shown node named `name` under `root` that takes touches.
engine::Node* FindShownControl(engine::Node& root, std::string_view name) {
    // A hidden node hides its whole subtree, so the walk stops here. The walk is depth-first and
    // tests a parent before its children, so of several equal names the first in child order wins.
    // Only flags from the root downwards are looked at; whether the root's own parents are shown
    // is for the caller to know.
    if (!root.ActiveSelf()) return nullptr;
    if (root.Name() == name && engine::TouchControlOf(root) != nullptr) return &root;
    for (const auto& child : root.Children()) {
        if (engine::Node* found = FindShownControl(*child, name)) return found;
    }
    return nullptr;
}

// Points of the 640 x 960 screen as the `touch` and `drag` commands take them.
std::string ScreenPoint(engine::Vec2 design) {
    // Design points have their origin in the middle of the screen with y upwards, while the
    // commands count from the top left with y downwards. On a 640 x 960 screen (0, 0) becomes "320
    // 480" and (100, 50) becomes "420 430". The cast drops fractions of a pixel.
    return std::to_string(static_cast<int>(design.x + engine::kDesignWidth / 2)) + " " +
           std::to_string(static_cast<int>(engine::kDesignHeight / 2 - design.y));
}

// The parameter is the language. It picks the client's texts, the picture folder and the device
// id, and it stands before each step's name in failures.
class PlayThroughTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // Nothing of the user's: the per-user folders are the test's own.
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR"}) {
            // HOME becomes the temporary root itself and the other names become folders below it.
            // This has to come before the server, the session and the client are made, so that a
            // folder looked up from the environment by them is already the test's own.
            const fs::path folder = m_Home.Path() / name;
            fs::create_directories(folder);
            setenv(name, (name == std::string("HOME") ? m_Home.Path() : folder).c_str(), 1);
        }
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the steps can rely on a
        // running server and a built client. TearDown still runs then, and resetting pointers that
        // are still null does nothing.
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        m_Shots = fs::path(STYLIST_PLAY_DIR) / GetParam();
        // Pictures of an earlier run would otherwise stay among the new ones whenever the numbers
        // or names of the steps have changed.
        fs::remove_all(m_Shots);
        fs::create_directories(m_Shots);
        // One session serves every client of the test. The renderers draw through its handle, so
        // it has to outlive each of them.
        m_Session = engine::SdlSession::Open({"play-through", 640, 960, true, false});
        ASSERT_NE(m_Session, nullptr);
        StartClient(std::string("play-through-") + GetParam(), "");
    }
    // A client of its own device (data and output folders named after `folder`), on the title;
    // the one before it, if any, is gone first.
    void StartClient(const std::string& deviceId, const std::string& folder) {
        // The runner was built from the old client's app and scene, so it goes before the client
        // does. Everything the test still holds from the old client, such as references taken
        // through Main, ends here too.
        m_Runner.reset();
        m_Client.reset();
        auto renderer = std::make_unique<engine::SdlRenderer>(
            m_Session->RendererHandle(), engine::Resources(STYLIST_SOURCE_ROOT), /*present=*/false);
        // The folder text is only a prefix: "" gives "data" and "output", "second-" gives
        // "second-data" and "second-output". With its own folders and device id a second client
        // finds nothing that the first one saved.
        m_Client = std::make_unique<HeadlessClient>(
            HeadlessClientOptions{.language = GetParam(),
                                  .dataFolder = m_Home.Path() / (folder + "data"),
                                  .outputFolder = m_Home.Path() / (folder + "output"),
                                  .deviceId = deviceId,
                                  .link = LinkKind::Curl,
                                  .settings = SettingsText(m_Server.Url(), m_Server.CipherKey()),
                                  .renderer = std::move(renderer)});
        // A failed assertion leaves only this method. A caller that goes on afterwards has to
        // check for it, as the transfer step does with ASSERT_NO_FATAL_FAILURE; otherwise it would
        // use a null runner.
        ASSERT_TRUE(m_Client->Build());
        m_Runner = std::make_unique<ScriptRunner>(*m_Client->app, *m_Client->scene);
        AddNetScriptCommands(*m_Runner);
    }
    void TearDown() override {
        // Users go before what they use: the runner refers to the client, and the client's
        // renderer draws through the session.
        m_Runner.reset();
        m_Client.reset();
        m_Session.reset();
    }

    engine::App& App() { return *m_Client->app; }

    // Runs script lines; a failure names the step and the line.
    bool Script(const std::string& lines) {
        // Since "quit" is appended directly, the last line passed in must end with a newline;
        // "frames 1" without one would be read as "frames 1quit". A result of 0 means that every
        // line passed. The failure recorded here is not fatal, so callers wrap the call in
        // ASSERT_TRUE when later lines depend on it.
        std::string report;
        if (m_Runner->RunText(lines + "quit\n", m_Step, &report) == 0) return true;
        ADD_FAILURE() << report << "\nserver log:\n" << m_Server.Log();
        return false;
    }
    bool Press(int id) { return Script("press " + std::to_string(id) + "\n"); }
    // Settle runs only after a successful press, so a failed touch is reported once and not
    // followed by a wait for an answer that was never asked for.
    bool PressAndSettle(int id) { return Press(id) && Settle(); }
    // A null node is allowed and reported as a failure, which lets callers pass the result of a
    // search straight in. This is the way to touch widgets that have no id of their own.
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
        // The nearest scroll view above the node is the one that clips it, so the climb ends at
        // the first found. Without any, the drags are skipped and the answer is just whether the
        // node can be touched where it is.
        for (engine::Node* n = node.Parent(); n != nullptr && view == nullptr; n = n->Parent()) {
            view = n->GetComponent<engine::ScrollView>();
        }
        // The number of drags is limited, so an entry that can't be brought in ends in a failure
        // instead of an endless loop. The rectangles are read again in each round because the last
        // drag has moved the list.
        for (int i = 0; i < 12 && control != nullptr && view != nullptr; ++i) {
            const std::string why = engine::WhyNotTouchable(*control);
            const engine::Rect area = view->HitRect();
            const engine::Rect hit = control->HitRect();
            // With y upwards Top is the larger value. The whole hit rectangle must lie in the
            // view, since an entry that is half clipped might be touched at its edge only.
            const bool inside = hit.Left() >= area.Left() && hit.Right() <= area.Right() &&
                                hit.Bottom() >= area.Bottom() && hit.Top() <= area.Top();
            if (why.empty() && inside) return true;
            // This points from the middle of the view to the entry, and the finger moves the
            // opposite way to pull the entry in. With a view 200 wide and an entry 150 to the
            // right, the clamp gives 80: the finger goes from the middle 80 to the left, and the
            // next round deals with what remains.
            engine::Vec2 away = hit.center - area.center;
            // A list that scrolls one way only gets a drag along that axis, so the finger doesn't
            // wander out of it sideways.
            if (view->m_Movement == engine::ScrollMovement::Horizontal) away.y = 0;
            if (view->m_Movement == engine::ScrollMovement::Vertical) away.x = 0;
            // At most 40 percent of the view's size from its middle keeps the end of the drag
            // inside the view, whose edge is at 50 percent.
            away.x = std::clamp(away.x, -area.size.x * 0.4f, area.size.x * 0.4f);
            away.y = std::clamp(away.y, -area.size.y * 0.4f, area.size.y * 0.4f);
            if (!Script("drag " + ScreenPoint(area.center) + " " + ScreenPoint(area.center - away) +
                        " 0.3\n")) {
                return false;
            }
        }
        // After the last drag the weaker test decides: being touchable is enough, even if the
        // entry doesn't fit wholly inside the view.
        return control != nullptr && engine::WhyNotTouchable(*control).empty();
    }
    bool PressNamed(engine::Node* under, std::string_view name) {
        return PressNode(under != nullptr ? FindShownControl(*under, name) : nullptr, name);
    }
    // Frames paced in real time until `done`, for answers of the server.
    template <class Pred>
    bool Until(Pred done, const char* what, double seconds = 15.0) {
        // The predicate is tried again while frames run, so it may keep a count of its own, as the
        // one in Settle does. The server's log goes into the failure because a missing answer
        // often has its cause there.
        if (test::RunUntil(App(), done, seconds)) return true;
        ADD_FAILURE() << m_Step << ": " << what << " did not happen\nserver log:\n" << m_Server.Log();
        return false;
    }
    static bool Idle() { return !Main::m_PHPServerLayer->isSending(); }
    // Waits for the link, touching OK (or Yes) on every message on the way.
    bool Settle() {
        // An answer can bring a message, and touching that message can send the next request, so
        // waiting and touching alternate. The limit of 20 rounds ends a chain of messages that
        // never stops.
        for (int round = 0; round < 20; ++round) {
            // Quiet for a third of a second: a video's events and the request after it are over.
            int quiet = 0;
            // The count goes back to 0 whenever the link is busy, so ten idle checks in a row are
            // needed. Six idle checks, one request and then four more idle checks do not pass; the
            // count stands at 4 and six more are due.
            if (!Until([&] { return (quiet = Idle() ? quiet + 1 : 0) >= 10; }, "the answer")) return false;
            if (!Shown(kMessageBox)) return Idle();
            // The text is kept before the touch, because the touch closes the message and the next
            // one takes its place. Only messages met here are recorded; one that a step answers
            // itself with Press is not in the list.
            m_Messages.push_back(Main::m_MessageBoxManager->m_CurWindowInfo.exp);
            std::printf("[%s] message: %s\n", m_Step.c_str(), m_Messages.back().c_str());
            // OK is preferred, and Yes is touched when no OK is shown. Settle therefore agrees to
            // every question it meets, purchases included; a step that wants to look at a question
            // first must use Press and take its picture before settling.
            if (!Press(Shown(kOk) ? kOk : kYes)) return false;
        }
        ADD_FAILURE() << m_Step << ": messages kept coming";
        return false;
    }
    // Numbers give the order of the screens, so the first picture is "01-title.png". The count
    // runs on when the second client starts. A picture that can't be saved is recorded as a
    // failure by Script, but the play-through goes on.
    void Shot(const std::string& name) {
        ++m_ShotCount;
        const std::string number = (m_ShotCount < 10 ? "0" : "") + std::to_string(m_ShotCount);
        Script("screenshot " + (m_Shots / (number + "-" + name + ".png")).string() + "\n");
    }
    // What the heroine wears now.
    static std::string Outfit() { return Main::m_OutfitEditor->m_CurDeckInfo.GetCostumeString(); }
    // Ctrl held with `key`, as the desktop's keyboard gives them.
    bool Chord(engine::Key key) {
        // Both keys are down during one frame so that the app sees them together. The second frame
        // lets it see them released; without it a following chord could look like the same press
        // still held.
        engine::Input& keys = *App().GetPlatform().input;
        if (!keys.InjectKey(engine::Key::Ctrl, true) || !keys.InjectKey(key, true)) {
            ADD_FAILURE() << m_Step << ": the input takes no keys";
            return false;
        }
        App().RunFrames(1);
        keys.InjectKey(key, false);
        keys.InjectKey(engine::Key::Ctrl, false);
        App().RunFrames(1);
        return true;
    }
    // The messages are cleared with the name, so checks on their number or text speak about the
    // current step alone. A step that wants a narrower view clears them again itself.
    void Step(std::string name) {
        m_Step = std::string(GetParam()) + " " + std::move(name);
        m_Messages.clear();
    }

    // Members are destroyed in reverse order, so the temporary folder, declared first, is removed
    // last, after the clients and the server that write below it.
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

// The steps build on one another: the outfit worn, the jewels left, the votes given and the
// running job all carry over. Moving or removing a step can change what a later one finds.
TEST_P(PlayThroughTest, EveryScreenByTouch) {
    // These references belong to the first client. Once the second device starts, the objects
    // behind them are gone, and from there on the test goes through Main again.
    UserData& user = *Main::m_UserData;
    SelectCharWindow& room = *Main::m_SelectCharWindow;

    // A fresh server: the contest's first season holds the house entries, nobody else's.
    Step("title");
    ASSERT_TRUE(Script("frames 2\nexpect-visible 100\n"));
    Shot("title");

    Step("guest sign-in");
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(100), "GuestButton"));
    // A visible room alone is not enough: the link must be idle as well, so that the sign-in's
    // answers have arrived before the first touch.
    ASSERT_TRUE(Until([&] { return room.m_isVisible && Idle(); }, "the dressing room"));
    ASSERT_TRUE(Settle());
    Shot("dressing-room");

    Step("categories");
    engine::Node* tabs = GUI_IDManager::FindNode(kTabGrid);
    ASSERT_NE(tabs, nullptr);
    int shownTabs = 0;
    for (const auto& tab : tabs->Children()) shownTabs += tab->ActiveSelf() ? 1 : 0;
    // Later steps open the tab at index 1 by number, so at least two must be shown.
    ASSERT_GT(shownTabs, 1);
    // An index into this list counts shown tabs only and can differ from the child's place in the
    // grid. The pointers are used by many later steps, up to the start of the second client.
    std::vector<engine::Node*> tabList;
    for (const auto& tab : tabs->Children()) {
        if (tab->ActiveSelf()) tabList.push_back(tab.get());
    }
    auto pressTab = [&](int i) {
        engine::Node& tab = *tabList[static_cast<std::size_t>(i)];
        // A tab may be scrolled out of the strip, so it is brought into view before the touch.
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
        // An item qualifies if its slot is in use, shown and touchable at once, its way of buying
        // matches and it isn't owned yet. The price limit counts for jewels only: with 500 jewels
        // an item at 300 passes and one at 700 is skipped, while a search for a video item ignores
        // the amount. The list is not scrolled here.
        for (ItemListSlot* slot : room.m_SlotList2) {
            if (!slot->m_isUse || slot->m_pITM == nullptr || !slot->node().ActiveInHierarchy()) continue;
            if (slot->m_pITM->m_BuyType != buyType) continue;
            if (buyType == ItemListSlot::kBuyJewel && slot->m_pITM->m_isPrice > mostJewels) continue;
            if (slot->m_pITM->m_isBuy != 0) continue;
            if (engine::WhyNotTouchable(*engine::TouchControlOf(slot->node())).empty()) return &slot->node();
        }
        return nullptr;
    };
    // The tab in which the item was found stays open, so the returned slot still shows that item.
    // It has to be touched before another tab is opened. If no tab has a match the result is null,
    // which PressNode reports.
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
    // The frame gives the question time to appear. It is then checked by name, since Settle would
    // also pass when no question had come and the purchase had gone through unasked.
    ASSERT_TRUE(Script("frames 1\nexpect-visible 400\n"));
    Shot("buy-question");
    ASSERT_TRUE(PressAndSettle(kYes));
    EXPECT_LT(user.m_HaveJewel, jewels) << "the jewels paid";
    Shot("bought");

    Step("unlock by video");
    const std::size_t videosBefore = m_Client->ads->ShowCount();
    // Settle agrees to any question on the way and waits out the video and the request after it.
    // The counter of the headless ads shows that a video was really played.
    ASSERT_TRUE(PressNode(findInTabs(ItemListSlot::kBuyVideo, 0), "an item unlocked by a video"));
    ASSERT_TRUE(Settle());
    EXPECT_GT(m_Client->ads->ShowCount(), static_cast<int>(videosBefore));
    Shot("unlocked-by-video");

    Step("free-jewel video");
    const std::int64_t beforeVideo = user.m_HaveJewel;
    ASSERT_TRUE(PressAndSettle(kFreeJewels));
    EXPECT_GT(user.m_HaveJewel, beforeVideo);
    Shot("free-jewels");
    // At once a second time: too soon, and the message says so.
    const std::int64_t afterVideo = user.m_HaveJewel;
    // Press is used instead of PressAndSettle, because Settle would touch away the refusal before
    // its picture is taken.
    ASSERT_TRUE(Press(kFreeJewels));
    ASSERT_TRUE(Script("frames 1\n"));
    ASSERT_TRUE(Shown(kYes));
    ASSERT_TRUE(Press(kYes));
    // The question has been answered with Yes, so an OK button now means that the refusal has
    // arrived.
    ASSERT_TRUE(Until([] { return Shown(kOk); }, "the refusal"));
    Shot("free-jewels-too-soon");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(user.m_HaveJewel, afterVideo);
    // The expected text comes from the same table as the message, so the check holds in both
    // languages.
    EXPECT_THAT(m_Messages, ::testing::Contains(Main::m_ErrorList->GetErrorText(214)));

    Step("save an outfit");
    ASSERT_TRUE(PressAndSettle(kSave));
    Shot("outfit-saved");

    Step("load and delete an outfit");
    ASSERT_TRUE(PressAndSettle(kCloset));
    ASSERT_TRUE(Shown(kOutfits));
    Shot("closet");
    // The first shown "Load" belongs to the first outfit that has one. Loading may close the
    // closet, which is why it is opened again only if needed.
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kOutfits), "Load") && Settle());
    if (!Shown(kOutfits)) {
        ASSERT_TRUE(Press(kCloset));
    }
    // Any question about deleting is answered with Yes by Settle.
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
    // The whole look, unowned items as a preview; the heroine above the list wears it.
    const std::string beforeLook = Outfit();
    // The outfit was noted after the single item was tried on, so it is exactly the state that one
    // undo has to bring back.
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kPreview), "Wear") && Settle());
    EXPECT_NE(Outfit(), beforeLook);
    Shot("preset-look-worn");
    if (Shown(kPreview)) {
        ASSERT_TRUE(Press(kPreviewClose));
    }

    Step("undo and redo");
    const std::string lookWorn = Outfit();
    // One step back must restore the outfit from before the whole look, not just take off its last
    // item. The look therefore has to be a single entry in the history.
    ASSERT_TRUE(Press(kUndo));
    EXPECT_EQ(Outfit(), beforeLook);
    Shot("undone");
    ASSERT_TRUE(Press(kRedo));
    EXPECT_EQ(Outfit(), lookWorn);
    // The desktop's keys: Ctrl+Z, then Ctrl+Y.
    ASSERT_TRUE(Chord(engine::Key::Z));
    EXPECT_EQ(Outfit(), beforeLook);
    ASSERT_TRUE(Chord(engine::Key::Y));
    EXPECT_EQ(Outfit(), lookWorn);

    Step("random look with a lock");
    ASSERT_TRUE(pressTab(1));  // hair: its tab shows the lock of the worn slot
    OutfitEditor& editor = *Main::m_OutfitEditor;
    // The slot is read after the tab is opened, because the open tab decides which slot the editor
    // works on.
    const int hairSlot = editor.CurSlot();
    const int hair = editor.m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(hairSlot)];
    // An empty slot holds -1. Locking it would prove nothing about keeping a worn item.
    ASSERT_NE(hair, -1);
    ASSERT_TRUE(PressNamed(tabList[1], "Lock"));
    EXPECT_TRUE(editor.IsLocked(hairSlot));
    // A single random look could pick the same hair by chance; three in a row make that much less
    // likely.
    for (int look = 0; look < 3; ++look) {
        ASSERT_TRUE(PressAndSettle(kRandom));
        EXPECT_EQ(editor.m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(hairSlot)], hair);
    }
    Shot("random-look-locked-hair");
    ASSERT_TRUE(Press(kRandomAny));
    ASSERT_TRUE(PressAndSettle(kRandom));
    Shot("random-look-any-item");
    // The second touch turns the switch back, and the lock is taken off below, so neither setting
    // carries over into later steps.
    ASSERT_TRUE(Press(kRandomAny));
    ASSERT_TRUE(PressNamed(tabList[1], "Lock"));
    EXPECT_FALSE(editor.IsLocked(hairSlot));

    Step("contest entry");
    ASSERT_TRUE(PressAndSettle(kEnterContest));
    Shot("contest-entered");

    Step("vote");
    ASSERT_TRUE(PressAndSettle(kVote));
    // On a fresh server the only other entries are the house entries, so without them there would
    // be nothing to vote on.
    ASSERT_TRUE(Shown(kContestWindow)) << m_Step << ": no round to vote on (the house entries)";
    Shot("vote");
    // The first shown "Vote" is touched. The ranking step relies on this vote: the entry that
    // received it is expected on the first line with its mark.
    ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kContestWindow), "Vote") && Settle());
    Shot("voted");
    EXPECT_THAT(m_Messages, ::testing::SizeIs(1)) << "the vote's result";
    if (Shown(kContestWindow)) {
        ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kContestWindow), "Close"));
    }

    Step("contest entry locked");
    ASSERT_TRUE(PressAndSettle(kEnterContest));
    {
        const std::string locked = GameText(SelectCharWindow::kTextUploadLocked);
        ASSERT_THAT(m_Messages, ::testing::SizeIs(1)) << "Enter during the entry lock says how long is left";
        // The text has "{0}" where the remaining time goes, and that time changes with each run.
        // Only the part before it is compared; from "Wait {0} more" that would be "Wait ". A text
        // without "{0}" would be compared whole, because substr then takes everything.
        EXPECT_THAT(m_Messages[0], ::testing::HasSubstr(locked.substr(0, locked.find("{0}"))));
    }

    Step("ranking");
    ASSERT_TRUE(PressAndSettle(kRanking));
    ASSERT_TRUE(Shown(kRankingWindow));
    ASSERT_NE(Main::m_ContestRankingWindow->m_SeasonLabel, nullptr);
    EXPECT_TRUE(Main::m_ContestRankingWindow->m_SeasonLabel->node().ActiveInHierarchy()) << "the season line";
    EXPECT_TRUE(Shown(kRankingHouseMark)) << "the house entry voted for leads, marked";
    Shot("ranking");
    ASSERT_TRUE(Press(kRankingClose));

    Step("job start");
    ASSERT_TRUE(PressAndSettle(kJobs));
    ASSERT_TRUE(Shown(kJobBoard));
    AlbaWindow& board = *Main::m_AlbaWindow;
    ASSERT_FALSE(board.m_SlotList.empty());
    // The reference is used again when the job is collected, after the board has been closed and
    // reopened, so it relies on the board keeping its slot objects.
    AlbaSlot& job = *board.m_SlotList[0];
    ASSERT_TRUE(PressNamed(&job.node(), "StartBtn") && Settle());
    // The time is taken after the server's answer, so the server's own half minute began no later
    // than this. Waiting from here can only be longer than needed, not shorter.
    const auto jobStarted = std::chrono::steady_clock::now();
    ASSERT_EQ(user.m_AlbaIndex, job.m_pALB->m_Index);
    Shot("job-running");
    ASSERT_TRUE(Press(kJobBoardClose));

    Step("town");
    // The second player is a bare connection without a screen. It only speaks to the server, and
    // the client has to show it from what the server passes on.
    servertest::TestClient other = m_Server.Client();
    ASSERT_TRUE(other.Login(std::string("play-other-") + GetParam(), "Bora")) << other.LastError();
    ASSERT_TRUE(PressAndSettle(kTown));
    ASSERT_TRUE(Shown(kTownWindow));
    Shot("town");
    // The heroine comes in within reach of a shop.
    {
        engine::Node* first = GUI_IDManager::FindNode(kTownWindow)->FindDeep("Store1");
        ASSERT_NE(first, nullptr);
        // The first store must be touchable before any walking has been done.
        EXPECT_THAT(engine::WhyNotTouchable(*engine::TouchControlOf(*first)), IsEmpty());
    }
    // Each direction is followed by its opposite for the same time, so the heroine ends up about
    // where she came in.
    ASSERT_TRUE(Script("key D 0.5\nkey A 0.5\nkey W 0.3\nkey S 0.3\n"));
    UIJoystick* stick = Main::m_LobbyCharManager->m_Joystick;
    ASSERT_NE(stick, nullptr);
    // The point is kept and serves every later walk, since the stick stays in place on the screen
    // while the town moves.
    const engine::TouchSpot base = engine::FindTouchSpot(*stick);
    ASSERT_THAT(base.problem, IsEmpty());
    ASSERT_TRUE(
        Script("drag " + ScreenPoint(base.at) + " " + ScreenPoint(base.at + engine::Vec2{40, 0}) + " 0.5\n"));
    // The other player, reporting from near the heroine, walks into view.
    const LobbyVec3 here = Main::m_LobbyCharManager->m_MyLobbyChar != nullptr
                               ? Main::m_LobbyCharManager->m_MyLobbyChar->Position()
                               : LobbyVec3{};
    // Only the position and the looks of the second player are reported, 120 units to the right of
    // the heroine, near enough to come into view.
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
        // A slot counts only while it is in use, as the slots are a fixed pool whose data alone
        // doesn't tell whether a player is there.
        for (LobbyCharSlot2* slot : Main::m_LobbyCharManager->m_OtherCharList)
            if (slot->m_isUse && slot->m_LobbyCharData.m_NickName == "Bora") return slot;
        // The cast gives both returns the same type; a plain nullptr would keep the lambda's
        // return type from being deduced.
        return static_cast<LobbyCharSlot2*>(nullptr);
    };
    ASSERT_TRUE(Until([&] { return bora() != nullptr; }, "the other player's avatar"));
    // Two more seconds let the avatar walk into place before the picture.
    App().RunFor(2.0);
    Shot("town-second-player");

    engine::Node* townWindow = GUI_IDManager::FindNode(kTownWindow);
    for (const char* storeName : {"Store1", "Store2", "Store3"}) {
        Step(std::string("town ") + storeName);
        engine::Node* store = townWindow->FindDeep(storeName);
        ASSERT_NE(store, nullptr);
        // Walk towards the store with the stick until it is on the screen: a
        // finger on the stick's base drawn out to its rim and held there.
        for (int i = 0; i < 40 && !engine::WhyNotTouchable(*engine::TouchControlOf(*store)).empty(); ++i) {
            // The store's place is read anew for each drag. Left of the middle, at an x below 0,
            // the stick is pulled to the left, otherwise to the right, so a store that was
            // overshot is approached again from the other side. After 40 drags without success the
            // touch below reports the failure.
            const float side = store->WorldPosition().x < 0.0f ? -1.0f : 1.0f;
            ASSERT_TRUE(Script("drag " + ScreenPoint(base.at) + " " +
                               ScreenPoint(base.at + engine::Vec2{side * 80.0f, 0}) + " 1.0\n"));
        }
        ASSERT_TRUE(PressNode(store, storeName));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Shown(kStoreWindow));
        Shot(std::string("store-") + storeName);
        // One purchase is enough to try the store's own list; the other two stores are opened,
        // photographed and left.
        if (storeName == std::string("Store1")) {
            const std::int64_t before = user.m_HaveJewel;
            TownStoreWindow& shop = *Main::m_TownStoreWindow;
            engine::Node* item = nullptr;
            // The conditions are those of the search in the dressing room, applied to the store's
            // slots, with the jewels held now as the highest price.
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
    // A letter and an item gift besides the welcome mail.
    ItemTable* gift = nullptr;
    // The gift must not be owned yet and must be worth points, or the checks after collecting it
    // couldn't tell a delivered gift from a missing one. The pointer goes to the client's own
    // table row, whose owned mark changes when the gift arrives.
    for (const auto& item : Main::m_GameTableManager->m_ITM) {
        if (item && item->m_BuyType == ItemListSlot::kBuyJewel && item->m_isBuy == 0 && item->m_iPoint > 0) {
            gift = item.get();
            break;
        }
    }
    ASSERT_NE(gift, nullptr);
    // Both mails are sent before the mailbox is opened, so that the list fetched at opening
    // already has them.
    ASSERT_EQ(m_Server.Admin({"mail", user.m_ID, "Mail", "0", "Welcome to the town!"}), 0) << m_Server.Log();
    ASSERT_EQ(m_Server.Admin({"mail", user.m_ID, "Item", std::to_string(gift->index), "Season gift"}), 0);
    ASSERT_TRUE(PressAndSettle(kMail));
    engine::Node* mail = Main::m_MailBoxWindow->m_MainPanel;
    ASSERT_TRUE(mail != nullptr && mail->ActiveInHierarchy());
    Shot("mailbox");
    // The welcome mail, the letter and the gift make three. Reading the letter leaves two, both in
    // the list and on the badge.
    ASSERT_EQ(Main::m_MailBoxWindow->m_MailList.size(), 3u);
    // The letter is read and put away: it leaves the list and the badge.
    ASSERT_TRUE(PressNamed(mail, "Read") && Settle());
    EXPECT_EQ(Main::m_MailBoxWindow->m_MailList.size(), 2u);
    EXPECT_EQ(Main::m_MailBoxWindow->m_LobbyNoticeCntLabel->Text(), "2");
    Shot("mail-letter-read");
    const std::int64_t beforeMail = user.m_HaveJewel;
    const std::int64_t pointsBeforeMail = user.m_Point;
    // Collecting a single mail is tried if one offers it, and the rest is collected together
    // afterwards. The amounts were noted before both, so the checks cover the sum of the two ways.
    if (FindShownControl(*mail, "Receive") != nullptr) {
        ASSERT_TRUE(PressNamed(mail, "Receive") && Settle());
    }
    ASSERT_TRUE(PressNamed(mail, "AllGet") && Settle());
    Shot("mail-collected");
    EXPECT_GT(user.m_HaveJewel, beforeMail) << "the welcome mail's jewels";
    EXPECT_EQ(gift->m_isBuy, 1) << "the gift's item is owned";
    // The points are compared exactly: with 100 points before and a gift worth 5, 105 are
    // expected. Mail that gave points of its own would break this.
    EXPECT_EQ(user.m_Point, pointsBeforeMail + gift->m_iPoint);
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
    // The window may close by itself once the name is accepted, so it is closed by hand only if it
    // is still there.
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
    // The text is put straight into the label, since the field has no id for the type command.
    Main::m_FriendCodeWindow->m_MessageInputLabel->SetText("12345");
    Shot("friend-code");
    ASSERT_TRUE(PressNamed(friends, "Send") && Settle());
    // Whether the code is accepted doesn't matter here; the player must get some answer.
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
    // One step forward and one back try both arrows and leave the choice where it was.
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
    // The second touch of each switch restores the setting it had before.
    ASSERT_TRUE(Press(kMusic));
    ASSERT_TRUE(Press(kEffects));
    ASSERT_TRUE(Press(kOptionsClose));

    Step("wear an effect");
    // The effects tab; an effect unlocked by a video, then touched again to wear it.
    int effectsTab = -1;
    // The tab's place depends on which categories are shown, so it is found by its category's
    // index. Tabs without a category are passed over, and -1 remains if none matches.
    for (int i = 0; i < shownTabs; ++i) {
        const ItemTabSlot* tab = tabList[static_cast<std::size_t>(i)]->GetComponent<ItemTabSlot>();
        if (tab != nullptr && tab->m_pCAT != nullptr && tab->m_pCAT->m_Index == kEffectsCategory)
            effectsTab = i;
    }
    ASSERT_GE(effectsTab, 0) << "no effects tab";
    ASSERT_TRUE(pressTab(effectsTab));
    // Only the open tab is searched. A search through all tabs could return a video item that is
    // no effect.
    engine::Node* effectSlot = slotOf(ItemListSlot::kBuyVideo, 0);
    ASSERT_NE(effectSlot, nullptr) << "no effect to unlock by a video";
    // The table row is kept so that the unlock can be checked on the item itself, whatever the
    // slot shows later.
    const ItemTable* effect = effectSlot->GetComponent<ItemListSlot>()->m_pITM;
    ASSERT_TRUE(PressNode(effectSlot, "an effect unlocked by a video") && Settle());
    ASSERT_NE(effect->m_isBuy, 0) << "the effect was not unlocked";
    // The first touch unlocks and this one wears. The same slot is used for both, so it must still
    // show the same item after the unlock.
    ASSERT_TRUE(PressNode(effectSlot, "the unlocked effect") && Settle());
    // The commas on both sides keep a short number from matching inside a longer one: ",12," is
    // not found in ",112,".
    EXPECT_THAT(room.GetCurDeckString(), HasSubstr("," + std::to_string(effect->index) + ","));
    ASSERT_TRUE(Script("frames 3\n"));
    // The deck alone only says that the effect is chosen; the component below the character shows
    // that it was really created. The frames before give it time to appear.
    EXPECT_NE(room.m_CharSlot->node().GetComponentInChildren<EffectPack>(), nullptr)
        << "the effect does not play";
    Shot("effect-worn");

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
    // The steps in between have used up part of the time. If they took 12 seconds, 19 are slept,
    // which is 30 and one for safety less those 12; after 31 seconds or more nothing is slept.
    if (waited < kJobSeconds + 1.0) {
        ASSERT_TRUE(Script("sleep " + std::to_string(kJobSeconds + 1.0 - waited) + "\n"));
    }
    ASSERT_TRUE(PressAndSettle(kJobs));
    Shot("job-finished");
    const std::int64_t beforeCollect = user.m_HaveJewel;
    // The button below the slot's finished part is searched, so the touch succeeds only if the
    // board shows the job as done.
    ASSERT_TRUE(PressNamed(job.m_AlbaEndRoot, "Btn") && Settle());
    if (Shown(kJobPopUp)) {
        Shot("job-pop-up");
        ASSERT_TRUE(PressAndSettle(kJobPopUpEnd));
    }
    EXPECT_GT(user.m_HaveJewel, beforeCollect);
    // An index of -1 means that no job is running.
    EXPECT_EQ(user.m_AlbaIndex, -1);
    if (Shown(kJobBoard)) {
        ASSERT_TRUE(Press(kJobBoardClose));
    }

    Step("back in the room");
    ASSERT_TRUE(Script("expect-visible 700\nexpect-state SELECTCHAR\n"));
    Shot("room-again");

    Step("outfit code");
    {
        engine::Node* controls = GUI_IDManager::FindNode(kRoom);
        // This is a copy, because the reset and the code entered later change the list in place.
        const std::vector<int> worn = Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex;
        ASSERT_TRUE(PressNamed(controls, "CopyCode") && Settle());
        const std::optional<std::string> copied = App().GetPlatform().clipboard->GetText();
        ASSERT_TRUE(copied.has_value()) << "nothing on the clipboard";
        // Decoding the copied text must give back exactly the items worn, which checks the code
        // without relying on its written form.
        EXPECT_THAT(OutfitCode::Decode(*copied), ::testing::Optional(worn));
        EXPECT_THAT(m_Messages, ::testing::Contains(HasSubstr(*copied))) << "the code is shown";
        ASSERT_TRUE(PressAndSettle(kReset));
        // If the reset changed nothing, finding the old outfit at the end would not show that the
        // code had been applied.
        ASSERT_NE(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex, worn);
        ASSERT_TRUE(PressNamed(controls, "EnterCode"));
        engine::Node* entry = m_Client->scene->UiRoot()->FindDeep("OutfitCodeWindow");
        ASSERT_NE(entry, nullptr);
        // Mistyped first: refused with the reason, nothing changes.
        std::string mistyped = *copied;
        // One character is replaced by one that surely differs: an A becomes B, anything else
        // becomes A. The length stays the same, so the refusal must come from the code's check.
        mistyped[2] = mistyped[2] == 'A' ? 'B' : 'A';
        ASSERT_TRUE(PressNamed(entry, "Input"));
        entry->FindDeep("Input")->GetComponent<engine::TextInput>()->SetText(mistyped);
        // The message shown when the code was copied belongs to the same step, so it is cleared to
        // leave only the refusal.
        m_Messages.clear();
        ASSERT_TRUE(PressNamed(entry, "TryOn") && Settle());
        EXPECT_THAT(m_Messages, ::testing::ElementsAre(GameText(OutfitCodeWindow::kTextFailedCheck)));
        Shot("outfit-code-mistyped");
        // The clipboard still holds the correct code, and pasting replaces the mistyped text in
        // the field.
        ASSERT_TRUE(PressNamed(entry, "Paste"));
        Shot("outfit-code-pasted");
        ASSERT_TRUE(PressNamed(entry, "TryOn") && Settle());
        EXPECT_EQ(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex, worn);
        Shot("outfit-code-worn");
    }

    Step("transfer code");
    // The id and the key are copied now, because the first client and its user data are gone when
    // they are needed at the end.
    const std::string accountId = user.m_ID;
    const std::string oldKey = std::to_string(user.iLoginKey);
    std::string transferCode;
    {
        ASSERT_TRUE(Press(kOptions));
        ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(kOptionsWindow), "TransferAccount") && Settle());
        engine::Node* window = m_Client->scene->UiRoot()->FindDeep("TransferCodeWindow");
        ASSERT_NE(window, nullptr);
        transferCode = window->GetComponent<TransferCodeWindow>()->m_Code;
        ASSERT_THAT(transferCode, ::testing::SizeIs(12));
        Shot("transfer-code");
        ASSERT_TRUE(PressNamed(window, "Copy") && Settle());
        // The clipboard must hold the code alone, without the grouping or words that the screen
        // may add for reading.
        EXPECT_EQ(App().GetPlatform().clipboard->GetText(), transferCode);
        ASSERT_TRUE(PressNamed(window, "Close"));
        ASSERT_TRUE(Press(kOptionsClose));
    }

    Step("transfer to a second device");
    {
        // A new client replaces the first, and its new device id and empty folders make it start
        // on the title without an account. From here on pointers and references into the old
        // client must not be used.
        ASSERT_NO_FATAL_FAILURE(StartClient(std::string("play-through-second-") + GetParam(), "second-"));
        ASSERT_TRUE(Script("frames 2\nexpect-visible 100\n"));
        ASSERT_TRUE(PressNamed(GUI_IDManager::FindNode(100), "TransferButton"));
        engine::Node* entry = m_Client->scene->UiRoot()->FindDeep("TransferEnterWindow");
        ASSERT_NE(entry, nullptr);
        engine::TextInput* input = entry->FindDeep("Input")->GetComponent<engine::TextInput>();
        ASSERT_TRUE(PressNamed(entry, "Input"));
        // A code that is far too short must be refused with the reason, and the window must stay
        // open for another try.
        input->SetText("ABC");
        m_Messages.clear();
        ASSERT_TRUE(PressNamed(entry, "Send") && Settle());
        EXPECT_THAT(m_Messages, ::testing::ElementsAre(GameText(TransferEnterWindow::kTextBadCode)));
        // Read off the old screen: in lower case, in groups.
        std::string typed =
            transferCode.substr(0, 4) + " " + transferCode.substr(4, 4) + " " + transferCode.substr(8);
        // In this way "ABCD2345WXYZ" would be typed as "abcd 2345 wxyz", so the entry has to
        // accept lower case and spaces. The cast to unsigned char is needed because tolower is
        // undefined for negative values other than EOF.
        for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        input->SetText(typed);
        Shot("transfer-entry");
        ASSERT_TRUE(PressNamed(entry, "Send"));
        ASSERT_TRUE(Until([&] { return Main::m_SelectCharWindow->m_isVisible && Idle(); },
                          "the moved account's room"));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Main::m_UserData->m_ID, accountId);
        // The name was given on the first device, and this client started with empty folders, so
        // it can only have come from the server.
        EXPECT_EQ(Main::m_UserData->m_NickName, "Rosie");
        Shot("transferred");
        // The first device's session has ended.
        servertest::TestClient first = m_Server.Client();
        // A bare connection takes the place of the first device, with the account's id and the key
        // that was valid before the move.
        first.SetLogin(accountId, oldKey);
        const auto refused = first.Send("getcharinfo", {{"UserID", accountId}});
        // The request itself has to go through; the refusal is a regular answer, recognised by its
        // command and not by a failed connection.
        ASSERT_TRUE(refused) << first.LastError();
        EXPECT_EQ(refused->command, "keyerror");
    }
}

// Each language is a test of its own with a fresh fixture, so it has its own server, temporary
// folder and picture folder, and nothing done in one carries over to the other.
INSTANTIATE_TEST_SUITE_P(BothLanguages, PlayThroughTest, ::testing::Values("ko", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in this part
                             // of the test's name, so a new language value such as "pt-BR" would
                             // need converting here.
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace stylist::test
