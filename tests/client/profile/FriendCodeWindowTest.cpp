// The friend-code window in the real scene with a scripted link: its own
// code, what it sends, and the message of each answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/ScriptRunner.h"
#include "client/mail/MailBoxWindow.h"
#include "client/profile/FriendCodeWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "tests/client/profile/ProfileFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;

using test::ProfileClient;
using test::ShownMessage;

class FriendCodeWindowTest : public ::testing::Test {
  protected:
    FriendCodeWindow& Window() { return *Main::m_FriendCodeWindow; }
    engine::Node& Panel() { return *Window().m_MainPanel; }
    // Presses a button of the window by its node path below the panel.
    bool Press(const std::string& path) {
        engine::Node* node = Panel().Find(path);
        return node != nullptr && m_Client.Tap(*node).ok;
    }
    void Send(const std::string& code) {
        Window().OpenWindow();
        Window().m_MessageInputLabel->SetText(code);
        ASSERT_TRUE(Press("Send"));
        m_Client.Frames(1);
    }

    ProfileClient m_Client;
};

TEST_F(FriendCodeWindowTest, TheLayoutSetsEveryField) {
    EXPECT_NE(Window().m_MainPanel, nullptr);
    EXPECT_NE(Window().m_MessageInputLabel, nullptr);
    EXPECT_NE(Window().m_MyCodeLabel, nullptr);
    EXPECT_FALSE(Panel().ActiveInHierarchy());
}

TEST_F(FriendCodeWindowTest, OpeningShowsTheOwnCodeInsideItsText) {
    Window().OpenWindow();
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_EQ(Window().m_MyCodeLabel->Text(), "My friend code: 5150");
    // A second open while shown changes nothing.
    m_Client.User().m_RecomCode = 1;
    Window().OpenWindow();
    EXPECT_EQ(Window().m_MyCodeLabel->Text(), "My friend code: 5150");
    ASSERT_TRUE(Press("Close"));
    EXPECT_FALSE(Window().m_isVisible);
    EXPECT_FALSE(Panel().ActiveInHierarchy());
}

TEST_F(FriendCodeWindowTest, SendsTheCodeAsTypedAndNothingWhenEmpty) {
    Send("");
    EXPECT_EQ(m_Client.Posted(), 0u);
    Send(" 42");
    ASSERT_EQ(m_Client.Posted(), 1u);
    EXPECT_THAT(m_Client.LastJson(),
                HasSubstr(R"("select":"recomfriend","UserID":"user-1","RecomCode":" 42")"));
}

TEST_F(FriendCodeWindowTest, EachPressSendsItsOwnRequestInTurn) {
    Send("42");
    // No finger reaches Send behind the loading panel while the first is in
    // flight; a second send made meanwhile still waits for the link.
    EXPECT_FALSE(Press("Send"));
    Window().ClickSendMessage();
    m_Client.Frames(5);
    EXPECT_EQ(m_Client.Posted(), 1u) << "the second waits for the busy link";
    m_Client.Reply("recomfriend", "6");
    m_Client.Frames(5);
    EXPECT_EQ(m_Client.Posted(), 2u);
}

TEST_F(FriendCodeWindowTest, EachResultShowsItsMessage) {
    struct Case {
        const char* result;
        std::vector<ShownMessage> messages;
        bool staysOpen;
    };
    const Case cases[] = {
        {"1", {{GameMessageType::NorMessage, ProfileClient::Text(143)}}, false},
        {"3", {{GameMessageType::NorMessage, ProfileClient::Text(140)}}, true},
        {"5", {{GameMessageType::NorMessage, ProfileClient::Text(141)}}, true},
        {"6", {{GameMessageType::NorMessage, ProfileClient::Text(142)}}, true},
        {"0", {{GameMessageType::NorMessage, ""}}, true},
        {"2", {}, true},
        {"9", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Send("42");
        m_Client.Reply("recomfriend", c.result, std::string(c.result) == "1" ? "77`42&" : "");
        EXPECT_EQ(m_Client.Messages(), c.messages);
        EXPECT_EQ(Window().m_isVisible, c.staysOpen);
        if (std::string(c.result) == "1") {
            // The gift is in the mailbox now: the list is fetched, and the badge counts it.
            m_Client.Frames(1);
            ASSERT_EQ(m_Client.LastCommand(), "getmaillist");
            m_Client.Reply("getmaillist", "1", "Yuna`Mina`2024-05-01 10:00`RecomFriend`0`30`9`&");
            MailBoxWindow& box = *Main::m_MailBoxWindow;
            EXPECT_TRUE(box.m_LobbyNoticeCntLabelRoot->ActiveSelf());
            EXPECT_EQ(box.m_LobbyNoticeCntLabel->Text(), "1");
        }
        m_Client.Box().m_YesNoWindows.clear();
        if (m_Client.Box().isShow) m_Client.Box().ShowMessage(false);
    }
    EXPECT_FALSE(ProfileClient::Text(140).empty());
}

}  // namespace
}  // namespace stylist
