// The shipped layout against the ids every window asks for, and a broken
// layout refusing to start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "client/app/GUI_IDManager.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/WidgetId.h"
#include "client/capture/CaptureWindow.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/jobs/AlbaPopUpWindow.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/options/PauseWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/ui/Label.h"
#include "engine/ui/WidgetKinds.h"
#include "tables/ErrorList.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;

// The span only refers to the window's own list, so an id added to a window is checked here
// without any change to this table.
struct WindowIds {
    const char* window;
    std::span<const WidgetId> ids;
};

// Every window's id list; a new window adds its line.
const WindowIds kWindows[] = {
    {"MessageBoxManager", MessageBoxManager::kWidgetIds},
    {"PauseWindow", PauseWindow::kWidgetIds},
    {"NameChangeWindow", NameChangeWindow::kWidgetIds},
    {"TutorialWindow", TutorialWindow::kWidgetIds},
    {"LoginWindow", LoginWindow::kWidgetIds},
    {"GoldPanel", GoldPanel::kWidgetIds},
    {"PHPServerLayer", PHPServerLayer::kWidgetIds},
    {"SelectCharWindow", SelectCharWindow::kWidgetIds},
    {"DeckListWindow", DeckListWindow::kWidgetIds},
    {"AlbaWindow", AlbaWindow::kWidgetIds},
    {"AlbaPopUpWindow", AlbaPopUpWindow::kWidgetIds},
    {"MailBoxWindow", MailBoxWindow::kWidgetIds},
    {"ContestWindow", ContestWindow::kWidgetIds},
    {"ContestRankingWindow", ContestRankingWindow::kWidgetIds},
    {"PreviewWindow", PreviewWindow::kWidgetIds},
    {"CaptureWindow", CaptureWindow::kWidgetIds},
    {"TownWindow", TownWindow::kWidgetIds},
    {"TownStoreWindow", TownStoreWindow::kWidgetIds},
};

// Compares what the code asks for with what the layout provides. Each id must lead to a node, and
// that node must have the kind the window expects. Without this check, a renumbered or retyped
// widget would be noticed only when its window is used.
TEST(LayoutTest, EveryWindowFindsItsWidgetsWithTheKindItAsksFor) {
    // The folder is declared before the client, so it is destroyed after the client that works in
    // it.
    test::TempFolder data;
    test::TestClient client(data);
    // This has to stop the test: without a built scene every id would be reported as a problem and
    // hide the real cause.
    ASSERT_TRUE(client.Build());
    for (const WindowIds& window : kWindows) {
        std::vector<engine::WidgetIdExpectation> expected;
        for (const WidgetId& id : window.ids) expected.push_back({id.id, std::string(id.kind)});
        const std::vector<std::string> problems = engine::CheckWidgetIds(
            expected, [](int id) -> const engine::Node* { return GUI_IDManager::FindNode(id); });
        // ADD_FAILURE lets the loop go on, so one run lists the problems of all the windows, each
        // with its window's name.
        for (const std::string& problem : problems) ADD_FAILURE() << window.window << ": " << problem;
    }
    EXPECT_NE(GUI_IDManager::FindNode(8900), nullptr) << "the loading panel";
}

// Looking up an id can give only one node, so a second widget with the same number would make the
// result depend on which one was registered. The ids are therefore gathered from the scene tree
// itself, where both copies can be seen.
TEST(LayoutTest, FixedTextIdsAreLabelsAndNoIdIsUsedTwice) {
    test::TempFolder data;
    test::TestClient client(data);
    ASSERT_TRUE(client.Build());
    std::vector<GUI_ID*> all;
    client.scene->UiRoot()->GetComponentsInChildren(all, true);
    std::set<int> seen;
    for (GUI_ID* id : all) {
        // Many components may carry kNoId, so it must be skipped before the duplicate check.
        if (id->m_ID == GUI_ID::kNoId) continue;
        // The second part of insert's result is false when the number was already in the set.
        EXPECT_TRUE(seen.insert(id->m_ID).second) << "id " << id->m_ID << " is used twice";
        // Ids in this range double as codes for fixed texts, so the widget behind one has to be a
        // label that can show the text.
        if (id->m_ID >= ErrorList::kFirstLabelCode && id->m_ID <= ErrorList::kLastLabelCode) {
            EXPECT_NE(id->node().GetComponent<engine::Label>(), nullptr) << "text id " << id->m_ID;
        }
    }
}

TEST(LayoutTest, ABrokenLayoutStopsTheGameWithTheFileAndNode) {
    test::TempFolder data;
    test::TempFolder layout;
    // The fault is the font size, which holds a word where a number belongs. The rest of the node
    // is well formed, so the error has to come from reading that one property.
    layout.Write("broken.json", R"json({"parent": "UI Root (2D)",
        "nodes": [{"name": "Box", "kind": "label", "fontSize": "big"}]})json");
    test::TestClient client(data);
    // The folder must be changed before Build, which reads the layout from it.
    client.scene->m_LayoutFolder = layout.Path();
    std::string error;
    EXPECT_FALSE(client.scene->Build(&error));
    EXPECT_THAT(error, HasSubstr("broken.json"));
    EXPECT_THAT(error, HasSubstr("Box"));
    // A failed build leaves no half-made interface behind for later code to find.
    EXPECT_EQ(client.scene->UiRoot(), nullptr);
}

}  // namespace
}  // namespace stylist
