// The nickname window in the real scene with a scripted link: what it sends,
// the word filter, the one-change-at-a-time guard, and each answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/CommonFuctions.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/ScriptRunner.h"
#include "client/net/GoldPanel.h"
#include "client/profile/NameChangeWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "tests/client/profile/ProfileFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

using test::ShownMessage;

// GoogleTest makes a new fixture for each test, so each test starts with its own scene and link.
// Window() and Input() go through Main's and GUI_IDManager's static lookups and make sense only
// while m_Client lives.
class NameChangeWindowTest : public ::testing::Test {
  protected:
    NameChangeWindow& Window() { return *Main::m_NameChangeWindow; }
    engine::TextInput& Input() {
        return *GUI_IDManager::FindInID<engine::TextInput>(NameChangeWindow::kNameInputId);
    }
    bool Press(int id) { return m_Client.Tap(id).ok; }
    bool PanelShown() { return GUI_IDManager::FindNode(NameChangeWindow::kMainPanelId)->ActiveInHierarchy(); }
    // Opens the window, types `name` over the offered one and confirms.
    void Confirm(const std::string& name) {
        // Opening comes first because it writes the current nickname into the field; a name typed
        // before that would be overwritten.
        Window().OpenWindow();
        Input().SetText(name);
        Window().ClickOK();
    }

    test::ProfileClient m_Client;
};

TEST_F(NameChangeWindowTest, OpeningOffersTheCurrentNickname) {
    // The stale text shows that opening replaces the field's content: it must give way to "Mina",
    // the name SignInByHand sets.
    Input().SetText("left over");
    Window().OpenWindow();
    EXPECT_EQ(Input().Text(), "Mina");
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_TRUE(PanelShown());
    Window().CloseWindow();
    EXPECT_FALSE(Window().m_isVisible);
    EXPECT_FALSE(PanelShown());
}

TEST_F(NameChangeWindowTest, SendsTheNameExactlyAsTypedInnerSpacesIncluded) {
    Confirm("St  ar");
    // No frame has run since the click, so the post must leave within ClickOK itself.
    ASSERT_EQ(m_Client.Posted(), 1u);
    EXPECT_THAT(m_Client.LastJson(),
                HasSubstr(R"("select":"changenickname","UserID":"user-1","NickName":"St  ar")"));
}

TEST_F(NameChangeWindowTest, BlankEndsOrInvisibleCharactersSendNothing) {
    // One player posing as another: blanks, a right-to-left override, a zero-width space, a BOM.
    for (const char* name : {"   ", " Star", "Star ", "Star\xE2\x80\xAE",
                             "St\xE2\x80\x8B"
                             "ar",
                             "\xEF\xBB\xBFStar"}) {
        // One client goes through all the names, so the previous refusal is taken down first;
        // otherwise the exact one-message comparison below would see it again.
        m_Client.ClearMessages();
        Confirm(name);
        m_Client.Frames(2);
        // Posted() counts from the client's start, so 0 here also covers the names already tried.
        EXPECT_EQ(m_Client.Posted(), 0u) << name;
        EXPECT_EQ(m_Client.Messages(),
                  (std::vector<ShownMessage>{{GameMessageType::NorMessage, test::ProfileClient::Text(151)}}))
            << name;
    }
}

TEST_F(NameChangeWindowTest, AConfirmWhileOneIsOnItsWayIsIgnored) {
    Confirm("Star");
    // The second click falls in the same frame as the first and the third comes five frames later,
    // so the guard has to last until the answer, not just for some frames.
    Window().ClickOK();
    m_Client.Frames(5);
    Window().ClickOK();
    m_Client.Frames(5);
    EXPECT_EQ(m_Client.Posted(), 1u);
    EXPECT_TRUE(Window().m_isSendMessage);

    m_Client.Reply("changenickname", "0");
    EXPECT_FALSE(Window().m_isSendMessage);
    // A refusal leaves the window open with its text, so the click needs no reopening. Calling
    // ClickOK directly also bypasses the hit test, so the message on show does not matter.
    Window().ClickOK();
    m_Client.Frames(1);
    EXPECT_EQ(m_Client.Posted(), 2u) << "after the answer the player may confirm again";
}

TEST_F(NameChangeWindowTest, EmptyInputOrAListedWordSendsNothing) {
    Confirm("");
    EXPECT_THAT(m_Client.Messages(), IsEmpty());
    // Stops the test here, since front() on an empty list is undefined behaviour.
    ASSERT_FALSE(CommonFuctions::m_BadmentList.empty());
    // A listed word inside a longer name is caught as well.
    Confirm("x" + CommonFuctions::m_BadmentList.front() + "y");
    m_Client.Frames(2);
    EXPECT_EQ(m_Client.Posted(), 0u);
    // The guard may rise only with a real post. If a filtered name raised it, no answer would ever
    // come to lower it.
    EXPECT_FALSE(Window().m_isSendMessage);
    EXPECT_TRUE(Window().m_isVisible);
    // The list is compared whole: one message for the listed word, and none from the empty confirm
    // before it.
    EXPECT_EQ(m_Client.Messages(),
              (std::vector<ShownMessage>{{GameMessageType::NorMessage, test::ProfileClient::Text(128)}}));
}

TEST_F(NameChangeWindowTest, AcceptedNameIsTheServersAndReachesTheCurrencyPanel) {
    Confirm("STAR");
    m_Client.Frames(1);
    // The server's stored form wins over what was typed.
    m_Client.Reply("changenickname", "1", "77`Star&");
    // In the payload the backtick separates fields and the ampersand ends the record, so
    // "77`Star&" carries the name "Star". The typed "STAR" differs in case, so keeping the typed
    // text would fail here.
    EXPECT_EQ(m_Client.User().m_NickName, "Star");
    ASSERT_NE(Main::m_GoldPanel->m_NickNameLabel, nullptr);
    EXPECT_EQ(Main::m_GoldPanel->m_NickNameLabel->Text(), "Star");
    EXPECT_FALSE(Window().m_isVisible);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Window().m_isSendMessage);
    // Guards back() below, which needs at least one message.
    ASSERT_FALSE(m_Client.Messages().empty());
    EXPECT_EQ(m_Client.Messages().back(),
              (ShownMessage{GameMessageType::NorMessage, test::ProfileClient::Text(129)}));
}

TEST_F(NameChangeWindowTest, RefusalKeepsTheWindowOpenOtherResultsDoNothing) {
    Confirm("Star");
    m_Client.Reply("changenickname", "0");
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_EQ(m_Client.User().m_NickName, "Mina");
    EXPECT_EQ(m_Client.Messages(), (std::vector<ShownMessage>{{GameMessageType::NorMessage, "fail"}}));

    // Empties the box so that the last check speaks only of the second answer.
    m_Client.Box().m_YesNoWindows.clear();
    if (m_Client.Box().isShow) m_Client.Box().ShowMessage(false);
    // Reply needs an open exchange, and the refusal has used up the first one, so the still open
    // window confirms again.
    Window().ClickOK();
    // The record is well formed and names "Other", so only the result "2" can be the reason that
    // nothing changes.
    m_Client.Reply("changenickname", "2", "77`Other&");
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_EQ(m_Client.User().m_NickName, "Mina");
    EXPECT_THAT(m_Client.Messages(), IsEmpty());
}

TEST_F(NameChangeWindowTest, ClosingWhileSendingStillTakesTheAnswer) {
    Confirm("Star");
    Window().CloseWindow();
    // Reply asserts that an exchange is open, so this also shows that closing the window does not
    // drop the request.
    m_Client.Reply("changenickname", "1", "77`Star&");
    EXPECT_EQ(m_Client.User().m_NickName, "Star");
    EXPECT_FALSE(m_Client.Messages().empty());
}

TEST_F(NameChangeWindowTest, AFailedExchangeFreesTheConfirm) {
    Confirm("Star");
    // Ends the exchange without any answer line, so the guard has to be lowered on the failure
    // path as well.
    ASSERT_TRUE(m_Client.http->FailTransport());
    m_Client.Frames(2);
    EXPECT_FALSE(Window().m_isSendMessage);
    EXPECT_EQ(m_Client.User().m_NickName, "Mina");
    Window().ClickOK();
    m_Client.Frames(1);
    EXPECT_EQ(m_Client.Posted(), 2u);
}

TEST_F(NameChangeWindowTest, ARecordWithoutTheNameIsSkipped) {
    Confirm("Star");
    // "77&" has a first field but no backtick and so no name. Result "1" still closes the window,
    // while the old nickname stays.
    m_Client.Reply("changenickname", "1", "77&");
    EXPECT_EQ(m_Client.User().m_NickName, "Mina");
    EXPECT_FALSE(Window().m_isVisible);
}

TEST_F(NameChangeWindowTest, TheLayoutButtonsReachTheWindow) {
    Window().OpenWindow();
    // Press goes through the hit test, unlike the direct ClickOK calls in the other tests, so it
    // also checks the layout's wiring.
    ASSERT_TRUE(Press(NameChangeWindow::kOkBtnId));
    m_Client.Frames(1);
    EXPECT_EQ(m_Client.Posted(), 1u);
    // The loading panel takes every touch until the answer comes.
    EXPECT_FALSE(Press(NameChangeWindow::kCloseBtnId));
    // Drain answers with result "2", which leaves this window open, so its close button is still
    // there to be pressed.
    m_Client.Drain();
    m_Client.ClearMessages();
    ASSERT_TRUE(Press(NameChangeWindow::kCloseBtnId));
    EXPECT_FALSE(Window().m_isVisible);
}

}  // namespace
}  // namespace stylist
