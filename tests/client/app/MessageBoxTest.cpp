// The message box in the real scene: the queue, the buttons per kind and
// what Yes does.

#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/ScriptRunner.h"
#include "client/dressroom/ItemListSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

using Box = MessageBoxManager;

// Builds a whole scene for each test, so the queue and any recorded quit request start empty. The
// client comes after the folder it uses, so it is destroyed first.
class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so the tests can use m_Box without
        // checking it.
        ASSERT_TRUE(m_Client.Build());
        m_Client.app->RunFrames(1);  // tables loaded
        m_Box = Main::m_MessageBoxManager;
        ASSERT_NE(m_Box, nullptr);
    }

    static bool Shown(int id) {
        engine::Node* node = GUI_IDManager::FindNode(id);
        // A panel whose parent is switched off doesn't count as shown, and neither does an id that
        // leads to no node.
        return node != nullptr && node->ActiveInHierarchy();
    }
    static std::string Text() { return GUI_IDManager::FindInID<engine::Label>(Box::kExpId)->Text(); }
    // Goes through a simulated tap instead of calling the handler, so a button that is hidden or
    // covered makes the test fail. The assertion only leaves this helper, and the test that called
    // it continues.
    void Press(int id) {
        ScriptRunner::Outcome outcome = m_Client.Tap(id);
        ASSERT_TRUE(outcome.ok) << outcome.found;
    }

    test::TempFolder m_Data;
    test::TestClient m_Client{m_Data, R"({"store_page_url": "https://store.example/stylist"})"};
    MessageBoxManager* m_Box = nullptr;
};

// Add_Message only queues. A later frame takes the oldest message and shows it, and closing that
// one lets the next appear.
TEST_F(MessageBoxTest, QueuedMessagesShowOneAtATimeInOrder) {
    EXPECT_FALSE(Shown(Box::kMainPanelId));
    m_Box->Add_Message(GameMessageType::NorMessage, "first");
    m_Box->Add_Message(GameMessageType::NorMessage, "second");
    m_Box->Add_Message(GameMessageType::NorMessage, "third");
    EXPECT_FALSE(Shown(Box::kMainPanelId)) << "queuing shows nothing by itself";

    // This frame brings up the first message; for the others, the frames of the tap itself are
    // enough.
    m_Client.app->RunFrames(1);
    for (const char* expected : {"first", "second", "third"}) {
        ASSERT_TRUE(Shown(Box::kMainPanelId));
        EXPECT_EQ(Text(), expected);
        m_Client.app->RunFrames(3);
        EXPECT_EQ(Text(), expected) << "the next waits until this one is closed";
        // The tap's release closes this one; the next shows in the same frame.
        Press(Box::kOKBtnId);
    }
    EXPECT_FALSE(Shown(Box::kMainPanelId));
    m_Client.app->RunFrames(1);
    EXPECT_FALSE(Shown(Box::kMainPanelId));
    // An OK on a plain message only closes it, unlike the kinds that end the application.
    EXPECT_FALSE(m_Client.appControl->QuitRequested());
}

// Kinds that ask a question offer Yes and No, and those that only tell something offer a single
// OK. The two sets are never shown together.
TEST_F(MessageBoxTest, ButtonsFollowTheKind) {
    struct Case {
        GameMessageType type;
        bool twoButtons;
    };
    for (const Case& c : {Case{GameMessageType::NorMessage, false}, Case{GameMessageType::ExitApp, false},
                          Case{GameMessageType::UpdateApp, false}, Case{GameMessageType::ExitGame, true},
                          Case{GameMessageType::BuyItem, true}, Case{GameMessageType::VoteAds, true}}) {
        SCOPED_TRACE(std::string(GameMessageTypeName(c.type)));
        m_Box->Add_Message(c.type, "");
        m_Client.app->RunFrames(1);
        ASSERT_TRUE(Shown(Box::kMainPanelId)) << "an empty text still shows a box";
        EXPECT_EQ(Shown(Box::kYesBtnId), c.twoButtons);
        EXPECT_EQ(Shown(Box::kNoBtnId), c.twoButtons);
        EXPECT_EQ(Shown(Box::kOKBtnId), !c.twoButtons);
        // Called directly because kinds with only an OK have no visible No button to tap. It
        // closes either form, so the next kind starts with an empty queue.
        m_Box->ClickNo();
    }
    EXPECT_FALSE(m_Client.appControl->QuitRequested()) << "No never ends the application";
}

TEST_F(MessageBoxTest, ExitAppOKEndsTheApplication) {
    m_Box->Add_Message(GameMessageType::ExitApp, "banned");
    m_Client.app->RunFrames(1);
    Press(Box::kOKBtnId);
    // The request is only recorded by the test's application control, so the process itself keeps
    // running.
    EXPECT_TRUE(m_Client.appControl->QuitRequested());
    EXPECT_FALSE(Shown(Box::kMainPanelId));
}

TEST_F(MessageBoxTest, ExitGameYesEndsTheApplication) {
    m_Box->MsgAddExitGame();
    m_Client.app->RunFrames(1);
    // The trailing space is part of the text.
    EXPECT_EQ(Text(), "게임을 종료하시겠습니까? ");
    Press(Box::kYesBtnId);
    EXPECT_TRUE(m_Client.appControl->QuitRequested());
}

TEST_F(MessageBoxTest, UpdateAppOpensTheStorePageThenEnds) {
    m_Box->Add_Message(GameMessageType::UpdateApp, "update");
    m_Client.app->RunFrames(1);
    Press(Box::kOKBtnId);
    // The address comes from the settings given to the fixture's client. The list must hold it
    // exactly once, so opening the page twice would fail too.
    EXPECT_EQ(m_Client.browser->Urls(), std::vector<std::string>{"https://store.example/stylist"});
    EXPECT_TRUE(m_Client.appControl->QuitRequested());
}

TEST_F(MessageBoxTest, YesRunsTheKindsActionAndNoRunsNothing) {
    int buys = 0;
    // The action is tied to the kind of message, so it serves every box of that kind. It holds a
    // reference to a local while the box lives in the fixture and outlasts it, so no Yes may be
    // pressed after this test's body ends.
    m_Box->SetYesAction(GameMessageType::BuyItem, [&buys] { ++buys; });
    m_Box->Add_Message(GameMessageType::BuyItem, "buy?");
    // Two equal messages are queued, one to refuse and one to accept. The count stays 0 after the
    // first and is 1 after the second, so one press runs the action once.
    m_Box->Add_Message(GameMessageType::BuyItem, "buy?");
    m_Client.app->RunFrames(1);
    Press(Box::kNoBtnId);
    EXPECT_EQ(buys, 0) << "No sends nothing";
    m_Client.app->RunFrames(1);
    Press(Box::kYesBtnId);
    EXPECT_EQ(buys, 1);

    // A kind whose window is not there yet only closes the box.
    m_Box->Add_Message(GameMessageType::LoadDeck, "load?");
    m_Client.app->RunFrames(1);
    // No action was set for this kind, and Yes has to cope with that.
    Press(Box::kYesBtnId);
    EXPECT_FALSE(Shown(Box::kMainPanelId));
}

TEST_F(MessageBoxTest, TheItemEntryShowsAnItemAndAMissingOneLeavesItAsItWas) {
    ItemTable* item = nullptr;
    for (const auto& row : Main::m_GameTableManager->m_ITM) {
        // Table rows can be null, so that is tested first. Buy type 1 and not owned is the case in
        // which the slot's label shows the item's own price, which is compared below.
        if (row && row->m_BuyType == 1 && row->m_isBuy == 0) {
            item = row.get();
            break;
        }
    }
    ASSERT_NE(item, nullptr);

    // The last argument is the item's index in the table, not its position in the row list.
    m_Box->Add_Message(GameMessageType::BuyItem, "buy?", item->index);
    m_Client.app->RunFrames(1);
    EXPECT_TRUE(Shown(Box::kItemSlotId));
    EXPECT_EQ(m_Box->m_ItemSlot->m_pITM, item);
    EXPECT_EQ(m_Box->m_ItemSlot->m_BuyPriceLabel->Text(), std::to_string(item->m_isPrice));
    m_Box->ClickNo();

    // The order of these two matters. -1 means no item and hides the slot; 999999 matches no row
    // and leaves the slot alone. Because the first has hidden it, finding it still hidden under
    // the second shows that nothing was changed.
    m_Box->Add_Message(GameMessageType::NorMessage, "no item", -1);
    m_Box->Add_Message(GameMessageType::NorMessage, "missing item", 999999);
    m_Client.app->RunFrames(1);
    EXPECT_FALSE(Shown(Box::kItemSlotId));
    // Closes the first message, and the frame after it shows the second. The text is checked
    // before the slot to be sure that the right message is up.
    m_Box->ClickYes();
    m_Client.app->RunFrames(1);
    EXPECT_EQ(Text(), "missing item");
    EXPECT_FALSE(Shown(Box::kItemSlotId)) << "left as the earlier message left it";
}

}  // namespace
}  // namespace stylist
