// The mailbox against the real stylist-server over loopback HTTP: mails sent
// with the operator's command are listed after sign-in, collected one by one
// and all at once through the window's buttons, and paid into the jewels.

#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/mail/MailBoxListSlot.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

bool Press(engine::Node& root, const char* path) {
    engine::Node* node = root.Find(path);
    return node != nullptr && node->GetComponent<engine::Button>() != nullptr &&
           node->GetComponent<engine::Button>()->Click();
}

TEST(MailBoxWithServer, ListCollectOneCollectAllAndTheBadge) {
    servertest::TestServerOptions options;
    options.economyJson = "\"starting_jewels\":100,\"welcome_mail_jewels\":10";
    servertest::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();

    LivePlayer player(server, "mail-itest-device");
    ASSERT_TRUE(player.Built()) << player.Error();
    engine::App& app = player.App();

    MailBoxWindow& box = *Main::m_MailBoxWindow;
    UserData& user = *Main::m_UserData;
    MessageBoxManager& messages = *Main::m_MessageBoxManager;
    ASSERT_TRUE(player.PressGuestLogin());
    ASSERT_TRUE(player.WaitForRoom()) << server.Log();
    // Plain messages on the way (the sign-in notices) are answered.
    ASSERT_TRUE(player.Settle());
    ASSERT_EQ(user.m_HaveJewel, 100);
    // The dressing room's first opening fetched the welcome mail for the badge.
    ASSERT_EQ(box.m_MailList.size(), 1u);
    EXPECT_FALSE(box.m_isVisible);
    EXPECT_TRUE(box.m_LobbyNoticeCntLabelRoot->ActiveSelf());
    EXPECT_EQ(box.m_LobbyNoticeCntLabel->Text(), "1");

    std::string out;
    ASSERT_EQ(server.Admin({"mail", user.m_ID, "VoteReward", "40", "Spring Contest"}, &out), 0) << out;
    ASSERT_EQ(server.Admin({"mail", user.m_ID, "Mail", "0", "Welcome"}, &out), 0) << out;
    ASSERT_EQ(server.Admin({"mail", user.m_ID, "RecomReward", "25", "Yuna"}, &out), 0) << out;

    // The dressing room's mail button opens the window, which asks again.
    Main::m_SelectCharWindow->ClickMail();
    ASSERT_TRUE(box.m_isVisible);
    ASSERT_TRUE(RunUntil(app, [&] { return box.m_MailList.size() == 4 && LivePlayer::Idle(); }))
        << server.Log();
    EXPECT_EQ(box.m_LobbyNoticeCntLabel->Text(), "4");
    MailBoxListSlot* vote = nullptr;
    MailBoxListSlot* welcome = nullptr;
    for (MailBoxListSlot* line : box.m_SlotList) {
        if (!line->m_isUse) continue;
        if (line->m_pMailBoxData->m_MailType == "VoteReward") vote = line;
        if (line->m_pMailBoxData->m_MailType == "Welcome") welcome = line;
    }
    ASSERT_NE(vote, nullptr);
    ASSERT_NE(welcome, nullptr);
    // A kind without texts of its own shows its sender and its letter.
    EXPECT_EQ(welcome->m_TitleLabel->Text(), welcome->m_pMailBoxData->m_From);
    EXPECT_EQ(welcome->m_MessageLabel->Text(), welcome->m_pMailBoxData->m_Message);
    EXPECT_FALSE(welcome->m_MessageLabel->Text().empty());
    EXPECT_EQ(vote->m_TitleLabel->Text(), Main::m_ErrorList->GetErrorText(130));
    EXPECT_EQ(vote->m_MessageLabel->Text(),
              engine::Format(Main::m_ErrorList->GetErrorText(132), "Spring Contest"));
    EXPECT_EQ(vote->m_RewardCntLabel->Text(), "40");

    // One mail through its line's button.
    ASSERT_TRUE(Press(vote->node(), "Receive"));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_HaveJewel == 140 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_EQ(box.m_MailList.size(), 3u);
    EXPECT_EQ(box.m_LobbyNoticeCntLabel->Text(), "3");

    // All the rest: the plain letter stays.
    ASSERT_TRUE(Press(*box.m_MainPanel, "AllGet"));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_HaveJewel == 175 && LivePlayer::Idle(); })) << server.Log();
    ASSERT_EQ(box.m_MailList.size(), 1u);
    EXPECT_EQ(box.m_MailList.front().m_MailType, "Mail");
    EXPECT_EQ(box.m_LobbyNoticeCntLabel->Text(), "1");

    // The server agrees: a fresh fetch lists the letter alone.
    ASSERT_TRUE(Press(*box.m_MainPanel, "Close"));
    box.OpenWindow();
    ASSERT_TRUE(RunUntil(app, [&] { return LivePlayer::Idle(); }));
    app.RunFrames(2);
    EXPECT_EQ(box.m_MailList.size(), 1u);
    EXPECT_TRUE(messages.m_YesNoWindows.empty() && !messages.isShow);

    // The letter is read and put away; the server lists it no more.
    MailBoxListSlot* letter = box.m_SlotList[0];
    ASSERT_TRUE(letter->m_isUse && letter->m_ReadBtn->ActiveSelf());
    ASSERT_TRUE(Press(letter->node(), "Read"));
    ASSERT_TRUE(RunUntil(app, [&] { return box.m_MailList.empty() && LivePlayer::Idle(); })) << server.Log();
    EXPECT_FALSE(box.m_LobbyNoticeCntLabelRoot->ActiveSelf());

    // An item gift: owned once collected, its points counted, the box showing it.
    ItemTable* gift = nullptr;
    for (const auto& item : Main::m_GameTableManager->m_ITM)
        if (item && item->m_BuyType == 1 && item->m_isBuy == 0 && item->m_iPoint > 0) {
            gift = item.get();
            break;
        }
    ASSERT_NE(gift, nullptr);
    const std::int64_t points = user.m_Point;
    ASSERT_EQ(server.Admin({"mail", user.m_ID, "Item", std::to_string(gift->index), "Season 1"}, &out), 0)
        << out;
    ASSERT_TRUE(Press(*box.m_MainPanel, "Close"));
    box.OpenWindow();
    ASSERT_TRUE(RunUntil(app, [&] { return box.m_MailList.size() == 1 && LivePlayer::Idle(); }))
        << server.Log();
    ASSERT_TRUE(Press(*box.m_MainPanel, "AllGet"));
    ASSERT_TRUE(RunUntil(app, [&] { return gift->m_isBuy == 1 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_EQ(user.m_Point, points + gift->m_iPoint);
    EXPECT_EQ(user.m_HaveJewel, 175) << "a gift pays no jewels";
    EXPECT_TRUE(box.m_MailList.empty());
    app.RunFrames(2);
    ASSERT_TRUE(messages.isShow);
    EXPECT_EQ(messages.m_CurWindowInfo.exp,
              Main::m_ErrorList->GetErrorText(MailBoxWindow::kTextItemReceived));
    EXPECT_EQ(messages.m_CurWindowInfo.m_ShowItemIndex, gift->index);
    EXPECT_EQ(Main::m_PHPServerLayer->m_FailedExchanges, 0);
}

}  // namespace
}  // namespace stylist::test
