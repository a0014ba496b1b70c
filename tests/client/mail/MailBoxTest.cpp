// The mailbox on the real scene with a scripted link: the first fetch from
// the dressing room, the lines and their texts, collecting one and all, the
// jewel total, the badge and the list's scroll reset.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "client/mail/MailBoxListSlot.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/GoldPanel.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tables/ItemTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One answer record of "getmaillist".
std::string Mail(const std::string& from, const std::string& kind, int value, int index,
                 const std::string& message = "") {
    // Eight fields split by backticks, with "&" closing the record, so several calls can simply be
    // added together into one list. The value is the jewel amount, except for the kind "Item",
    // where it is the item's index. Nothing is escaped, so no argument may hold a backtick or "&".
    return from + "`Mina`2024-05-01 10:00`" + kind + "`0`" + std::to_string(value) + "`" +
           std::to_string(index) + "`" + message + "&";
}

// Each test starts with one "getmaillist" request still open, left by SetUp, and answers it
// through Fetch, ThreeMails or ReplyList before it does anything else. From there the tests press
// buttons or call the window, answer by hand, and compare the mail list, the lines, the badge, the
// posted requests and the messages.
class MailBox : public ::testing::Test {
  protected:
    // Opens the dressing room as if for the first time, which sends the mail request. It is
    // deliberately left unanswered, so a test can choose the first list itself.
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        // The dressing room asks for the mail list on its first opening.
        client->Room().m_FirstOpen = true;
        client->Room().OpenWindow();
        ASSERT_EQ(client->LastCommand(), "getmaillist");
        // Drops whatever the start-up queued, so that the tests can count messages from zero.
        client->ClearMessages();
    }
    MailBoxWindow& Box() { return *Main::m_MailBoxWindow; }
    void ReplyList(const std::string& payload, const std::string& result = "1") {
        client->Reply(DressClient::AnswerLine("getmaillist", result, payload));
    }
    // Answers the open mail-list request, asking first when none is open.
    void Fetch(const std::string& payload, const std::string& result = "1") {
        // The first call in a test answers the request SetUp left open; later calls find none and
        // send their own. A request of another command still open here would receive the mail
        // list's answer, so tests must answer theirs before fetching.
        if (client->http->OpenCount() == 0) {
            ASSERT_TRUE(Main::CallOp("MailBoxWindow", "REQ_GetMailList"));
        }
        ReplyList(payload, result);
    }
    // The three mails most tests start from.
    void ThreeMails() {
        // A plain letter, index 6, sits between two rewards, 5 and 7. Code that collects or
        // removes by position instead of by index or kind would therefore be caught.
        Fetch(Mail("Spring Contest", "VoteReward", 50, 5) + Mail("Stylist", "Mail", 0, 6, "Welcome!") +
              Mail("Yuna", "RecomReward", 100, 7));
    }
    // The pool keeps lines it no longer needs, so only those in use match the mails, in list
    // order.
    std::vector<MailBoxListSlot*> Lines() {
        std::vector<MailBoxListSlot*> used;
        for (MailBoxListSlot* slot : Box().m_SlotList)
            if (slot->m_isUse) used.push_back(slot);
        return used;
    }
    // Reads the window's data and not its lines, which lets a test tell a wrong list from a wrong
    // display.
    std::vector<int> Indexes() {
        std::vector<int> indexes;
        for (const MailBoxData& mail : Box().m_MailList) indexes.push_back(mail.m_UniqueIndex);
        return indexes;
    }
    std::size_t Posts() const { return client->http->AllPosted().size(); }
    // The root is checked first because the label may still hold an old number while the badge is
    // hidden.
    std::string Badge() {
        if (!Box().m_LobbyNoticeCntLabelRoot->ActiveSelf()) return "hidden";
        return Box().m_LobbyNoticeCntLabel->Text();
    }
    // Clicks the layout's own button, so the wiring from button to line is tested too. True means
    // that the button took the click, not that a request was sent.
    bool PressReceive(MailBoxListSlot& line) {
        engine::Node* receive = line.node().Find("Receive");
        return receive != nullptr && receive->GetComponent<engine::Button>()->Click();
    }
    static std::string Text(int code) { return Main::m_ErrorList->GetErrorText(code); }

    // Must stay above the client, which is built on this folder: the reverse order of destruction
    // then removes the client first.
    TempFolder data;
    std::unique_ptr<DressClient> client;
};

TEST_F(MailBox, TheLayoutSetsEveryWidgetOfTheWindowAndItsLineTemplate) {
    MailBoxWindow& box = Box();
    EXPECT_NE(box.m_MainPanel, nullptr);
    EXPECT_NE(box.m_SlotList.ScrollViewPanel(), nullptr);
    ASSERT_NE(box.m_SlotList.ScrollView(), nullptr);
    EXPECT_NE(box.m_SlotList.ScrollView()->m_VerticalBar, nullptr);
    EXPECT_NE(box.m_SlotList.Grid(), nullptr);
    ASSERT_NE(box.m_SlotList.Template(), nullptr);
    // The template is only copied for the lines; left active, it would show up as a line of its
    // own.
    EXPECT_FALSE(box.m_SlotList.Template()->ActiveSelf());
    EXPECT_NE(box.m_LobbyNoticeCntLabelRoot, nullptr);
    EXPECT_NE(box.m_LobbyNoticeCntLabel, nullptr);
    auto* line = box.m_SlotList.Template()->GetComponent<MailBoxListSlot>();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->m_TitleLabel, nullptr);
    EXPECT_NE(line->m_MessageLabel, nullptr);
    EXPECT_NE(line->m_SendTimeLabel, nullptr);
    EXPECT_NE(line->m_RewardTypeSprite, nullptr);
    EXPECT_NE(line->m_RewardCntLabel, nullptr);
    // Without a registered handler an answer could not reach the window, and the tests below would
    // fail with less obvious causes.
    EXPECT_TRUE(Main::m_PHPServerLayer->HasAnswerHandler("getmaillist"));
    EXPECT_TRUE(Main::m_PHPServerLayer->HasAnswerHandler("getmailboxreward"));
}

TEST_F(MailBox, TheFirstDressingRoomOpeningFillsListAndBadgeWithTheWindowClosed) {
    EXPECT_THAT(client->LastJson(), HasSubstr("\"UserID\":\"user-1\""));
    ThreeMails();
    EXPECT_FALSE(Box().m_isVisible);
    EXPECT_EQ(Indexes(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Badge(), "3") << "plain mails count too";
    EXPECT_EQ(Lines().size(), 3u);

    // Later openings of the dressing room do not ask again.
    const std::size_t before = Posts();
    // The first opening used up the room's first-open flag, so opening it once more must post
    // nothing.
    client->Room().CloseWindow();
    client->Room().OpenWindow();
    EXPECT_EQ(Posts(), before);
}

TEST_F(MailBox, OpeningFetchesAgainOnceAndClosingKeepsListAndBadge) {
    ThreeMails();
    const std::size_t before = Posts();
    Box().OpenWindow();
    Box().OpenWindow();
    // The first call posts and shows the window; the second finds it visible and stops.
    EXPECT_EQ(Posts(), before + 1) << "a second open while shown sends nothing";
    EXPECT_EQ(client->LastCommand(), "getmaillist");
    EXPECT_TRUE(Box().m_MainPanel->ActiveSelf());
    ReplyList(Mail("Yuna", "RecomFriend", 30, 9));
    EXPECT_EQ(Indexes(), (std::vector<int>{9})) << "each answer replaces the list";
    ASSERT_EQ(Lines().size(), 1u);
    // The pool still holds the lines made for the three earlier mails. With one mail left, the
    // second has to be hidden, not deleted.
    EXPECT_FALSE(Box().m_SlotList[1]->node().ActiveSelf()) << "unused lines are hidden";

    // Closed with the layout's close button.
    engine::Node* close = Box().m_MainPanel->Find("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Box().m_isVisible);
    EXPECT_FALSE(Box().m_MainPanel->ActiveSelf());
    // Closing hides the panel only; list and badge stay because the dressing room goes on showing
    // the badge.
    EXPECT_EQ(Indexes(), (std::vector<int>{9}));
    EXPECT_EQ(Badge(), "1");
}

TEST_F(MailBox, EachKindShowsItsTitleAndMessage) {
    struct Case {
        const char* kind;
        std::string title;
        std::string message;
    };
    // The first four kinds take their title from the text table, and three of those also put the
    // sender into a message text. "ContestReward" shows the bare sender as its message. "Gift" is
    // a kind without texts, which falls back to sender and letter like "Mail" but still shows its
    // amount.
    const std::vector<Case> cases = {
        {"ContestReward", Text(131), "Spring"},
        {"VoteReward", Text(130), engine::Format(Text(132), "Spring")},
        {"RecomReward", Text(20027), engine::Format(Text(137), "Spring")},
        {"RecomFriend", Text(20028), engine::Format(Text(138), "Spring")},
        // No text of their own: the sender as title and the letter itself.
        {"Mail", "Spring", "Hello there"},
        {"Gift", "Spring", "Hello there"},
    };
    std::string payload;
    // Sender, amount and letter are the same in every record, so the kind alone explains a
    // difference between lines. The indexes run from 1.
    for (std::size_t i = 0; i < cases.size(); ++i)
        payload += Mail("Spring", cases[i].kind, 12345, static_cast<int>(i + 1), "Hello there");
    ReplyList(payload);
    const std::vector<MailBoxListSlot*> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_FALSE(cases[i].title.empty());
        EXPECT_EQ(lines[i]->m_TitleLabel->Text(), cases[i].title);
        EXPECT_EQ(lines[i]->m_MessageLabel->Text(), cases[i].message);
        EXPECT_EQ(lines[i]->m_SendTimeLabel->Text(), "2024-05-01 10:00");
        const bool letter = std::string(cases[i].kind) == "Mail";
        // 12345 is long enough to show the thousands separator; only "Mail" leaves the amount
        // empty and hides its sprite.
        EXPECT_EQ(lines[i]->m_RewardCntLabel->Text(), letter ? "" : "12,345") << "a letter carries nothing";
        EXPECT_EQ(lines[i]->m_RewardTypeSprite->node().ActiveSelf(), !letter);
        // A line points straight at its element in m_MailList and holds no copy, so the addresses
        // themselves must match.
        EXPECT_EQ(lines[i]->m_pMailBoxData, &*std::next(Box().m_MailList.begin(), static_cast<long>(i)));
    }
    // The fixed caption of the template reaches every copy.
    engine::Node* receive = lines[0]->node().Find("Receive");
    ASSERT_NE(receive, nullptr);
    auto* caption = receive->GetComponentInChildren<engine::Label>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text(), Text(20303));
}

TEST_F(MailBox, CollectAllSendsEveryCollectableIndexInListOrder) {
    struct Case {
        std::string payload;
        bool sends;
        std::string indexes;
    };
    // Plain mails are left out of the indexes but do not stop the request: a list of letters alone
    // still sends, with an empty index string. Only an empty list sends nothing.
    const std::vector<Case> cases = {
        {Mail("a", "VoteReward", 1, 5) + Mail("b", "Mail", 0, 6) + Mail("c", "RecomReward", 1, 7), true,
         "5,7"},
        {Mail("a", "Mail", 0, 6) + Mail("b", "Mail", 0, 8), true, ""},
        {Mail("a", "Gift", 3, 11), true, "11"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        Fetch(c.payload);
        const std::size_t before = Posts();
        // Pressed through the layout's button.
        engine::Node* allGet = Box().m_MainPanel->Find("AllGet");
        ASSERT_NE(allGet, nullptr);
        allGet->GetComponent<engine::Button>()->Click();
        if (!c.sends) {
            EXPECT_EQ(Posts(), before);
        } else {
            ASSERT_EQ(Posts(), before + 1) << ::testing::PrintToString(client->http->Commands());
            EXPECT_EQ(client->LastCommand(), "getmailboxreward");
            EXPECT_THAT(client->LastJson(), HasSubstr("\"MailUniqueIndexArray\":\"" + c.indexes + "\""));
            // Result 2 changes nothing, but it closes the request. Otherwise the next round's
            // Fetch would take it for an open mail-list request and not ask again.
            client->Reply(DressClient::AnswerLine("getmailboxreward", "2", ""));
        }
    }
}

TEST_F(MailBox, ALineCollectsItsOwnMailButNeverAPlainOne) {
    ThreeMails();
    const std::vector<MailBoxListSlot*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::size_t before = Posts();
    // The click itself succeeds; it is the kind of the mail that keeps the request from going out.
    EXPECT_TRUE(PressReceive(*lines[1]));
    EXPECT_EQ(Posts(), before) << "a plain mail is not collected";
    EXPECT_TRUE(PressReceive(*lines[2]));
    ASSERT_EQ(Posts(), before + 1);
    // Index 7 alone: a line sends its own mail, although 5 could be collected as well.
    EXPECT_THAT(client->LastJson(), HasSubstr("\"MailUniqueIndexArray\":\"7\""));
    EXPECT_THAT(client->LastJson(), HasSubstr("\"UserID\":\"user-1\""));
}

TEST_F(MailBox, ARewardAnswerSetsTheJewelsAndRemovesExactlyTheListedMails) {
    ThreeMails();
    Box().ClickAllGet();
    // The payload holds a count, the new jewel total and the mails to remove. 54321 replaces the
    // old total and is not added to it.
    client->Reply(DressClient::AnswerLine("getmailboxreward", "1", "2`54321`5,7&"));
    EXPECT_EQ(client->User().m_HaveJewel, 54321);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kJewelLabelId)->Text(), "54,321");
    EXPECT_EQ(Indexes(), (std::vector<int>{6}));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Badge(), "1");
    EXPECT_THAT(client->Messages(), IsEmpty()) << "collecting shows no message";

    // Pieces that are not numbers or match no mail are skipped; an empty list hides the badge.
    Box().RemoveMail("abc,,99,6,6");
    // "abc" is no number, the next piece is empty and 99 matches no mail. The first 6 removes the
    // last mail, and the second finds nothing left.
    EXPECT_THAT(Indexes(), IsEmpty());
    EXPECT_EQ(Badge(), "hidden");
}

TEST_F(MailBox, APlainLetterIsReadAndPutAwayThroughItsReadButton) {
    ThreeMails();
    const std::vector<MailBoxListSlot*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The letter shows Read instead of Collect; the reward lines the other way round.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // In ThreeMails the letter is the second record.
        const bool letter = i == 1;
        EXPECT_EQ(lines[i]->m_ReadBtn->ActiveSelf(), letter);
        EXPECT_EQ(lines[i]->m_ReceiveBtn->ActiveSelf(), !letter);
    }
    Box().OpenWindow();
    // Opening the window asked again, so the same three mails are sent once more; the lines are
    // fetched anew afterwards.
    ReplyList(Mail("Spring Contest", "VoteReward", 50, 5) + Mail("Stylist", "Mail", 0, 6, "Welcome!") +
              Mail("Yuna", "RecomReward", 100, 7));
    client->Frames(5);
    // Tap has to hit the button on screen, so it would also fail if another widget covered it.
    ASSERT_TRUE(client->Tap(*Lines()[1]->m_ReadBtn).ok) << "a finger reaches Read";
    client->Frames(1);
    EXPECT_EQ(client->LastCommand(), "readmail");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"MailUniqueIndexArray\":\"6\""));
    // Unlike a reward answer this one carries no jewel total, only a count and the indexes of the
    // mails put away.
    client->Reply(DressClient::AnswerLine("readmail", "1", "1`6&"));
    EXPECT_EQ(Indexes(), (std::vector<int>{5, 7}));
    EXPECT_EQ(Badge(), "2");
    EXPECT_THAT(client->Messages(), IsEmpty());
    // A reward line's Read (were it pressed) and a refused answer do nothing.
    const std::size_t before = Posts();
    // The first line holds a vote reward, for which the line's Read must send nothing.
    Lines()[0]->ClickReadBtn();
    EXPECT_EQ(Posts(), before);
    Box().ClickReadBtn(Box().m_MailList.front());
    // Result 0 must not drop the mail: the reader would lose a reward the server still lists.
    client->Reply(DressClient::AnswerLine("readmail", "0", ""));
    EXPECT_EQ(Indexes(), (std::vector<int>{5, 7}));
}

TEST_F(MailBox, AnItemGiftShowsItsItemAndItsClaimMarksTheItemOwnedOnce) {
    ItemTable* gift = nullptr;
    for (const auto& item : client->Tables().m_ITM) {
        // An item without points could not show whether the style points were recounted.
        if (item && item->m_iPoint > 0 && item->m_BuyType == 1) {
            gift = item.get();
            break;
        }
    }
    ASSERT_NE(gift, nullptr);
    // Take the item away first and recount, so that the stored points do not include it yet. The
    // claim below must then raise them by exactly m_iPoint.
    gift->m_isBuy = 0;
    Main::m_GoldPanel->UpdatePoint();
    const std::int64_t points = client->User().m_Point;
    // For the gift the value field carries the item's index, while the second mail's 50 is an
    // amount of jewels. The pair shows that the kind decides how the value is read.
    Fetch(Mail("Season 3", "Item", gift->index, 8) + Mail("Spring", "VoteReward", 50, 9));
    std::vector<MailBoxListSlot*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_TitleLabel->Text(), Text(210));
    EXPECT_EQ(lines[0]->m_MessageLabel->Text(), engine::Format(Text(211), "Season 3"));
    EXPECT_EQ(lines[0]->m_RewardTypeSprite->m_SpriteName, gift->IconFileName);
    EXPECT_EQ(lines[0]->m_RewardCntLabel->Text(), "") << "the value is the item's number, not an amount";
    EXPECT_EQ(lines[1]->m_RewardTypeSprite->m_SpriteName, "mark_jewel");
    EXPECT_EQ(lines[1]->m_RewardCntLabel->Text(), "50");

    // A fourth field names the granted items, after the count, the jewel total 600 and the mail
    // index 8.
    const std::string answer = "1`600`8`" + std::to_string(gift->index) + "&";
    Box().ClickGetRewardBtn(Box().m_MailList.front());
    client->Reply(DressClient::AnswerLine("getmailboxreward", "1", answer));
    EXPECT_EQ(gift->m_isBuy, 1);
    EXPECT_EQ(client->User().m_Point, points + gift->m_iPoint) << "the style points count it at once";
    // Only mail 8 was named in the answer, so the jewel mail stays and moves up to the first line.
    EXPECT_EQ(Indexes(), (std::vector<int>{9}));
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, Text(212));
    EXPECT_EQ(client->Messages()[0].item, gift->index);
    // The reused line of the jewel mail shows the jewel again.
    EXPECT_EQ(Lines()[0]->m_RewardTypeSprite->m_SpriteName, "mark_jewel");

    // The same claim answered again (a retry after a lost answer): owned once, announced once.
    client->ClearMessages();
    // Mail 8 is gone, so the remaining mail is used just to get a request open. The answer then
    // names mail 8 and the same item again, with a count of 0.
    Box().ClickGetRewardBtn(Box().m_MailList.front());
    client->Reply(
        DressClient::AnswerLine("getmailboxreward", "1", "0`600`8`" + std::to_string(gift->index) + "&"));
    // The item is already owned, so its points may not be added a second time.
    EXPECT_EQ(client->User().m_Point, points + gift->m_iPoint);
    EXPECT_THAT(client->Messages(), IsEmpty());
    EXPECT_EQ(client->User().m_HaveJewel, 600);
}

TEST_F(MailBox, AJewelTotalPastThirtyTwoBitsIsKeptAndTheMailsStillLeave) {
    ThreeMails();
    Box().ClickGetRewardBtn(Box().m_MailList.front());
    // 3000000000 lies above 2147483647, the largest signed 32-bit value, so a narrower read
    // anywhere on the way would spoil the total.
    client->Reply(DressClient::AnswerLine("getmailboxreward", "1", "1`3000000000`5&"));
    EXPECT_EQ(client->User().m_HaveJewel, 3000000000LL);
    EXPECT_EQ(Indexes(), (std::vector<int>{6, 7}));

    // A total that does not read leaves the jewels alone, not the paid mails.
    base::ScopedLogCapture log;
    Box().ClickGetRewardBtn(Box().m_MailList.back());
    // The total fails to read, yet mail 7 still leaves: it has been paid, and keeping it would
    // offer the same reward again. The jewels stay at the last good total.
    client->Reply(DressClient::AnswerLine("getmailboxreward", "1", "1`lots`7&"));
    EXPECT_EQ(client->User().m_HaveJewel, 3000000000LL);
    EXPECT_EQ(Indexes(), (std::vector<int>{6}));
    EXPECT_THAT(log.Text(), HasSubstr("getmailboxreward"));
}

TEST_F(MailBox, ResultCodesOtherThanOneChangeNothing) {
    ThreeMails();
    // Two commands with three codes each make six rounds. None may change the list, so every round
    // starts from the same three mails.
    for (const char* command : {"getmaillist", "getmailboxreward"}) {
        for (const char* result : {"0", "2", "7"}) {
            SCOPED_TRACE(std::string(command) + " " + result);
            client->ClearMessages();
            // The open request has to be of the command being answered, so each command is
            // triggered in its own way.
            if (std::string(command) == "getmaillist") {
                ASSERT_TRUE(Main::CallOp("MailBoxWindow", "REQ_GetMailList"));
            } else {
                Box().ClickAllGet();
            }
            // The payload names all three mails. A reward handler that ignored the result code
            // would empty the list, which the next check would catch.
            client->Reply(DressClient::AnswerLine(command, result, "x`1`5,6,7&"));
            EXPECT_EQ(Indexes(), (std::vector<int>{5, 6, 7}));
            EXPECT_EQ(Badge(), "3");
            const std::vector<ShownMessage> shown = client->Messages();
            // Result 0 queues one message with an empty text; the other codes stay silent.
            if (std::string(result) == "0") {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].type, GameMessageType::NorMessage);
                EXPECT_EQ(shown[0].text, "");
            } else {
                EXPECT_THAT(shown, IsEmpty());
            }
        }
    }
}

TEST_F(MailBox, AnEmptyAnswerEmptiesTheListAndABadRecordIsSkipped) {
    ThreeMails();
    // ThreeMails has answered SetUp's request, so this call sends a new one. An empty payload with
    // result 1 is a valid list of no mails, not a failure.
    Fetch("");
    EXPECT_THAT(Box().m_MailList, IsEmpty());
    EXPECT_EQ(Badge(), "hidden");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_TRUE(Box().m_EmptyHint->ActiveSelf());

    base::ScopedLogCapture log;
    // The first record has "many" where a number belongs, and the last has two fields instead of
    // eight. Both are dropped, and the good one between them must survive.
    Fetch("a`b`c`VoteReward`0`many`8`&" + Mail("d", "VoteReward", 5, 9) + "too`few&");
    EXPECT_EQ(Indexes(), (std::vector<int>{9}));
    EXPECT_FALSE(Box().m_EmptyHint->ActiveSelf());
    EXPECT_THAT(log.Text(), HasSubstr("getmaillist"));
}

TEST_F(MailBox, ALineWhoseMailLeftSendsNothing) {
    ThreeMails();
    // The line belongs to the pool, so this pointer outlives the removal of its mail.
    MailBoxListSlot* first = Lines()[0];
    Box().RemoveMail("5");
    // Lines point into the mail list, so a line left over must let go of its pointer or it would
    // refer to a removed element.
    EXPECT_EQ(first->m_pMailBoxData, nullptr);
    const std::size_t before = Posts();
    first->ClickGetRewardBtn();
    EXPECT_EQ(Posts(), before);
}

TEST_F(MailBox, TheListIsBackAtItsTopATenthOfASecondAfterARefill) {
    std::string payload;
    // Twelve lines are more than the view can show; a list that fits would have nothing to scroll.
    for (int i = 1; i <= 12; ++i) payload += Mail("m", "VoteReward", i, i);
    Fetch(payload);
    Box().OpenWindow();  // asks again; the list on screen stays until the answer

    // Lets the opened window settle before the list is scrolled, so that an earlier reset cannot
    // undo the next step.
    client->Frames(5);
    engine::ScrollView& view = *Box().m_SlotList.ScrollView();
    view.SetScrollValue(1.0f);
    ASSERT_GT(view.ScrollValue(), 0.5f) << "twelve lines overflow the view";

    // Refilling the lines starts the countdown; the scroll position itself does not change yet.
    Box().UpdateWindow();
    EXPECT_FLOAT_EQ(Box().m_SlotList.ResetCountdown(), MailBoxWindow::kScrollResetSeconds);
    // One frame is shorter than the delay, and with the three after it the time has passed. A
    // different frame length in the fixture would upset both checks.
    client->Frames(1);
    EXPECT_GT(view.ScrollValue(), 0.5f) << "not before its time";
    client->Frames(3);
    EXPECT_FLOAT_EQ(view.ScrollValue(), 0.0f);
    EXPECT_FLOAT_EQ(view.m_VerticalBar->Value(), 0.0f);
    // The reset has to leave the panel fully opaque, or the refilled list would stay faint or
    // hidden.
    EXPECT_FLOAT_EQ(Box().m_SlotList.ScrollViewPanel()->m_Alpha, 1.0f);
    EXPECT_FALSE(Box().m_SlotList.ResetPending());
}

}  // namespace
}  // namespace stylist::test
