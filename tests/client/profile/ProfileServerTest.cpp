// The profile windows against the real stylist-server over loopback HTTP:
// a nickname change, birth year and month kept across sign-ins, and a friend
// code entered by a second player (own code, accepted, entered twice, unknown).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/net/GoldPanel.h"
#include "client/net/UserData.h"
#include "client/profile/FriendCodeWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/profile/NameChangeWindow.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "tables/ErrorList.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

using ::testing::IsEmpty;

// Expected texts come from the client's own table, so a client with a built scene must be alive
// when this is called.
std::string Text(int code) {
    return Main::m_ErrorList->GetErrorText(code);
}

// Reopens the window on each call, since an accepted code closes it. No frame runs here: the
// caller's TakeSeen lets the exchange finish and collects the message.
void EnterFriendCode(const std::string& code) {
    FriendCodeWindow& window = *Main::m_FriendCodeWindow;
    window.OpenWindow();
    window.m_MessageInputLabel->SetText(code);
    window.ClickSendMessage();
}

TEST(ProfileWithServer, NicknameAndBirthAreStoredOnTheServer) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    {
        // The inner block ends this client before the second one is built, as both are reached
        // through the same static Main pointers.
        LivePlayer player(server, "profile-itest-a");
        ASSERT_TRUE(player.Built()) << player.Error();
        ASSERT_TRUE(player.SignIn()) << server.Log();
        // Drops the sign-in notices, so that the next TakeSeen holds only what the name change
        // brings.
        player.TakeSeen();

        NameChangeWindow& names = *Main::m_NameChangeWindow;
        names.OpenWindow();
        names.m_NameInput->SetText("Star Girl");
        names.ClickOK();
        // TakeSeen settles the link before it returns, so it has to stand before the checks of the
        // stored name and the window.
        EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{Text(129)})) << server.Log();
        EXPECT_EQ(Main::m_UserData->m_NickName, "Star Girl");
        EXPECT_EQ(Main::m_GoldPanel->m_NickNameLabel->Text(), "Star Girl");
        EXPECT_FALSE(names.m_isVisible);
        EXPECT_FALSE(names.m_isSendMessage);

        InputAgeWindow& age = *Main::m_InputAgeWindow;
        age.OpenWindow();
        // The year is typed with a leading "~", yet the number 1980 must arrive in the user data.
        age.m_YearLabel->SetText("~1980");
        age.m_MonthLabel->SetText("7");
        age.ClickOkBtn();
        EXPECT_THAT(player.TakeSeen(), IsEmpty());
        EXPECT_EQ(Main::m_UserData->m_BirthYear, 1980);
        EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
        EXPECT_FALSE(age.m_isVisible);

        // A month the server refuses: an empty message, the window stays open.
        age.OpenWindow();
        age.m_MonthLabel->SetText("13");
        age.ClickOkBtn();
        // One message with an empty text is expected, which differs from no message at all, as
        // IsEmpty checks after the accepted birth date.
        EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{""}));
        EXPECT_TRUE(age.m_isVisible);
        EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
    }
    // The same device id leads to the same data folder, and the values below are read from a
    // client that was built and signed in anew.
    LivePlayer again(server, "profile-itest-a");
    ASSERT_TRUE(again.Built()) << again.Error();
    ASSERT_TRUE(again.SignIn()) << server.Log();
    EXPECT_EQ(Main::m_UserData->m_NickName, "Star Girl");
    EXPECT_EQ(Main::m_UserData->m_BirthYear, 1980);
    EXPECT_EQ(Main::m_UserData->m_BirthMonth, 7);
}

TEST(ProfileWithServer, AFriendCodeIsCheckedByTheServer) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    int friendCode = 0;
    {
        LivePlayer first(server, "profile-itest-friend");
        ASSERT_TRUE(first.Built()) << first.Error();
        ASSERT_TRUE(first.SignIn()) << server.Log();
        // Copied out while the first player is still alive; the number has to outlast the block,
        // because m_UserData belongs to the next client afterwards.
        friendCode = Main::m_UserData->m_RecomCode;
    }
    ASSERT_GT(friendCode, 0);

    LivePlayer player(server, "profile-itest-player");
    ASSERT_TRUE(player.Built()) << player.Error();
    ASSERT_TRUE(player.SignIn()) << server.Log();
    player.TakeSeen();
    FriendCodeWindow& window = *Main::m_FriendCodeWindow;

    // m_UserData is now the second player's, so this enters the player's own code: text 140, and
    // the window stays open.
    EnterFriendCode(std::to_string(Main::m_UserData->m_RecomCode));
    EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{Text(140)})) << server.Log();
    EXPECT_TRUE(window.m_isVisible);

    EnterFriendCode("999999999");
    EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{Text(142)}));

    EnterFriendCode(std::to_string(friendCode));
    EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{Text(143)}));
    EXPECT_FALSE(window.m_isVisible);

    // The same code again, after it was accepted: the helper reopens the window, and this time it
    // stays open with text 141 instead of closing with 143.
    EnterFriendCode(std::to_string(friendCode));
    EXPECT_EQ(player.TakeSeen(), (std::vector<std::string>{Text(141)}));
    EXPECT_TRUE(window.m_isVisible);
}

}  // namespace
}  // namespace stylist::test
