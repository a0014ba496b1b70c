// The account transfer as the windows speak it: the title's entry sends the
// code as a sign-in would, with no session, and a moved account's answer is a
// sign-in; the options' code window shows the code while it is valid and asks
// for a new one once it has run out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/net/TransferCodeWindow.h"
#include "client/net/TransferEnterWindow.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "tests/client/net/NetFixture.h"

namespace stylist::test {
namespace {

using ::testing::ElementsAre;
using Members = std::vector<std::pair<std::string, std::string>>;

template <class Window>
Window& Find(NetClient& client, const char* name) {
    engine::Node* node = client.scene->UiRoot()->FindDeep(name);
    EXPECT_NE(node, nullptr) << name;
    return *node->GetComponent<Window>();
}

TEST(TransferEnterWindow, SendsTheCodeWithoutASessionAndSignsInToTheMovedAccount) {
    NetClient client;
    client.ToTitle();
    auto& entry = Find<TransferEnterWindow>(client, "TransferEnterWindow");
    entry.OpenWindow();
    // Not the form of a code: said at once, nothing sent.
    entry.m_CodeInput->SetText("ABC-123");
    entry.ClickSend();
    EXPECT_THAT(client.MessageTexts(), ElementsAre(GameText(TransferEnterWindow::kTextBadCode)));
    EXPECT_EQ(client.Posted(), 0u);
    client.ClearMessages();

    entry.m_CodeInput->SetText("abcd-2345 wxyz");
    entry.ClickSend();
    entry.ClickSend();  // a second press while the first is out sends nothing more
    client.Frames(1);
    EXPECT_EQ(client.Posted(), 1u);
    EXPECT_EQ(client.LastRecord(), (Members{{"select", "usetransfercode"},
                                            {"GoogleID", kTestDevice},
                                            {"TransferCode", "ABCD2345WXYZ"},
                                            {"UserIDLoginKey", ""},
                                            {"LoginKey", "-1"}}));
    // Refused: the server's reason as it stands, and the code stays to try again.
    client.Reply("usetransfercode", "0", "That transfer code has expired.&");
    client.Frames(1);
    EXPECT_THAT(client.MessageTexts(), ElementsAre("That transfer code has expired."));
    EXPECT_TRUE(entry.m_isVisible);
    EXPECT_EQ(client.State(), GAMEROOMSTATE::TITLE);
    client.ClearMessages();
    // A refusal that gives no reason still says the account did not move.
    for (const char* text : {"", "&", "`&"}) {
        entry.ClickSend();
        client.Frames(1);
        client.Reply("usetransfercode", "0", text);
        client.Frames(1);
        EXPECT_THAT(client.MessageTexts(), ElementsAre(GameText(TransferEnterWindow::kTextNotMoved)))
            << "answer text \"" << text << "\"";
        client.ClearMessages();
    }

    // Pasted as another program spaced it.
    client.app->GetPlatform().clipboard->SetText("  ABCD - 2345 - WXYZ\n");
    entry.ClickPaste();
    EXPECT_EQ(entry.m_CodeInput->Text(), "ABCD 2345 WXYZ");
    entry.ClickSend();
    client.Frames(1);
    protocol::PayloadBuilder payload;
    const std::vector<std::string> fields = LoginFields();
    payload.Record(std::span<const std::string>(fields));
    client.Reply("usetransfercode", "1", payload.Text());
    client.Frames(2);
    EXPECT_FALSE(entry.m_isVisible);
    EXPECT_EQ(client.User().m_ID, "acc-77");
    EXPECT_EQ(client.User().iLoginKey, 31337);
    EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
}

TEST(TransferCodeWindow, ShowsTheCodeWhileValidAndAsksAgainOnceItRunsOut) {
    NetClient client;
    client.SignInByHand();
    auto& window = Find<TransferCodeWindow>(client, "TransferCodeWindow");
    Main::m_ServerTime = 1700000000.0;
    window.OpenWindow();
    client.Frames(1);
    EXPECT_EQ(client.LastRecord(), (Members{{"select", "gettransfercode"},
                                            {"UserID", "user-1"},
                                            {"UserIDLoginKey", "user-1"},
                                            {"LoginKey", "7"}}));
    client.Reply("gettransfercode", "1", "ABCD2345WXYZ`1700086400&");
    client.Frames(1);
    EXPECT_EQ(window.m_CodeLabel->Text(), "ABCD 2345 WXYZ");
    // A day less the moment the frames took.
    const std::string leftText = GameText(TransferCodeWindow::kTextLeftTime);
    EXPECT_THAT(window.m_LeftTimeLabel->Text(),
                ::testing::AnyOf(engine::Format(leftText, "24:00:00"), engine::Format(leftText, "23:59:59")));
    window.ClickCopy();
    EXPECT_EQ(client.app->GetPlatform().clipboard->GetText(), "ABCD2345WXYZ");
    client.ClearMessages();

    // Reopened while valid: the same code, nothing asked.
    window.CloseWindow();
    const std::size_t posted = client.Posted();
    window.OpenWindow();
    client.Frames(1);
    EXPECT_EQ(client.Posted(), posted);
    EXPECT_EQ(window.m_CodeLabel->Text(), "ABCD 2345 WXYZ");

    // Its day over: the window says so, copies nothing, and the next opening asks again.
    Main::m_ServerTime = 1700086400.0;
    client.RunFor(1.5);
    EXPECT_EQ(window.m_CodeLabel->Text(), GameText(TransferCodeWindow::kTextExpired));
    EXPECT_EQ(window.m_LeftTimeLabel->Text(), "");
    EXPECT_FALSE(window.m_CopyButton->IsEnabled());
    window.CloseWindow();
    window.OpenWindow();
    client.Frames(1);
    EXPECT_EQ(client.Posted(), posted + 1);
    client.Reply("gettransfercode", "0", "");
    client.Frames(1);
    EXPECT_THAT(client.MessageTexts(), ElementsAre(GameText(TransferCodeWindow::kTextCannotIssue)));
}

}  // namespace
}  // namespace stylist::test
