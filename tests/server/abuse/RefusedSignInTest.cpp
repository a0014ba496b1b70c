// A sign-in the server refuses (no more new accounts from this address), as
// the player meets it: the server's words in a message box, and the title
// still there to try again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/Stage.h"
#include "client/net/LoginWindow.h"
#include "engine/ui/Label.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

// Uses up the server's allowance of one new account with a plain protocol client, then drives the
// real client's title screen as a second device. Each press of the guest button must travel to the
// server, come back as a refusal and end in a message box. Only once that box is closed by its OK
// button can the next press be tried.
TEST(RefusedSignIn, ShowsTheServersWordsAndLeavesTheGuestButtonToTryAgain) {
    servertest::TestServerOptions options;
    options.extraJson = "\"new_accounts_per_address_per_hour\":1";
    servertest::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    {
        // This sign-in has to succeed first: with a limit of 1 it takes the single place, so the
        // second device is over the limit from its very first press.
        servertest::TestClient first = server.Client();
        const auto answer = first.Login("first-device", "NoNamefirs");
        ASSERT_TRUE(answer && answer->result == "1") << first.LastError();
    }

    LivePlayer player(server, "second-device");
    ASSERT_TRUE(player.Built()) << player.Error();
    MessageBoxManager& box = *Main::m_MessageBoxManager;
    // The second round shows that a refusal leaves neither the box nor the login state stuck.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(player.PressGuestLogin()) << "attempt " << attempt;
        ASSERT_TRUE(player.RunUntil([&] { return box.isShow && LivePlayer::Idle(); })) << server.Log();
        EXPECT_EQ(box.m_CurWindowInfo.WindowType, GameMessageType::NorMessage);
        const auto* text = GUI_IDManager::FindInID<engine::Label>(MessageBoxManager::kExpId);
        ASSERT_NE(text, nullptr);
        EXPECT_THAT(text->Text(), HasSubstr("New accounts cannot be made right now"));
        EXPECT_EQ(Main::m_Stage->GetState(), GAMEROOMSTATE::LOGIN);
        ASSERT_TRUE(player.Tap(MessageBoxManager::kOKBtnId).ok);
        ASSERT_TRUE(player.RunUntil([&] { return !box.isShow; }));
        EXPECT_TRUE(Main::m_LoginWindow->m_isVisible) << "the title stays for another try";
    }
    EXPECT_TRUE(Main::m_UserData->m_ID.empty()) << "no account was made for this device";
}

}  // namespace
}  // namespace stylist::test
