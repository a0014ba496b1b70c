// The ranking window against a scripted link: lines per record, the prize
// slot, each opening asking again and showing the last answer first, and the
// town's first-place display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/app/GUI_ID.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/dressroom/ItemListSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

// Twenty comma-separated costume indexes, with 853 at position 17, which the first test reads back
// from the parsed entry. The string holds neither "`" nor "&", so it can stand as one field inside
// a ranking record.
const std::string kOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

// GoogleTest builds a new fixture for each test, so each starts with its own client. A ranking
// round trip here is a request, one frame, then a Reply written by hand; until that Reply the
// window has only what it held before.
class RankingTest : public ::testing::Test {
  protected:
    RankingTest() : client(data) {}
    ContestRankingWindow& Ranking() { return *Main::m_ContestRankingWindow; }
    // k counts from 0 and is not range-checked, while the rank shown on the line is k + 1.
    ContestRankingListSlot& Line(int k) { return *Ranking().m_RankingSlot[static_cast<std::size_t>(k)]; }
    bool Shown(int k) { return Line(k).node().ActiveSelf(); }
    // Counts over the whole command log of this client, so earlier openings in the same test are
    // included.
    int Requests() {
        int n = 0;
        for (const std::string& c : client.http->Commands()) n += c == "contestranking";
        return n;
    }

    // Declared before client, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the folder outlives the client.
    TempFolder data;
    DressClient client;
};

TEST_F(RankingTest, TwoRecordsShowTwoLinesAndThePrize) {
    // Taken from the loaded table, so the index is sure to resolve to an item. It is set before
    // OpenWindow because the prize slot is checked before any answer arrives.
    const int prize = client.Tables().m_ITM.front()->index;
    client.User().m_ContestRewardIndex = prize;
    Ranking().OpenWindow();
    EXPECT_TRUE(Ranking().m_isVisible);
    EXPECT_TRUE(Ranking().m_MainPanel->ActiveSelf());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(k)) << "nothing before the first answer";
    EXPECT_EQ(Ranking().m_RewardItemSlot->m_pITM, &client.Item(prize));
    client.Frames(1);
    ASSERT_EQ(client.LastCommand(), "contestranking");
    EXPECT_THAT(client.LastJson(), HasSubstr("\"UserID\":\"user-1\""));
    // Each record is name, outfit and likes split by "`" and closed by "&". No rank is sent: the
    // "1" and "2" on the lines follow from the order of the records.
    client.Reply(
        DressClient::AnswerLine("contestranking", "1", "Ann`" + kOutfit + "`12&Bo`" + kOutfit + "`5&"));

    ASSERT_EQ(Ranking().m_RankingList.size(), 2u);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(Line(0).m_RankingLabel->Text(), "1");
    EXPECT_EQ(Line(0).m_LikeCntLabel->Text(), "12");
    EXPECT_EQ(Line(0).m_UserNameLabel->Text(), "Ann");
    EXPECT_EQ(Line(1).m_RankingLabel->Text(), "2");
    EXPECT_EQ(Line(1).m_UserNameLabel->Text(), "Bo");
    EXPECT_EQ(Ranking().m_RankingList[1].m_id, 0);
    EXPECT_EQ(Ranking().m_RankingList[1].m_CostumeIndex[17], 853);

    // A prize not in the item table leaves the slot as it was.
    client.User().m_ContestRewardIndex = 987654;
    // The window is still open and no new answer comes in, so this call alone meets the changed
    // reward index.
    Ranking().UpdateWindow();
    EXPECT_EQ(Ranking().m_RewardItemSlot->m_pITM, &client.Item(prize));

    Ranking().CloseWindow();
    EXPECT_FALSE(Ranking().m_isVisible);
    EXPECT_FALSE(Ranking().m_MainPanel->ActiveSelf());
}

TEST_F(RankingTest, EachOpeningAsksAgainAndFirstShowsTheLastAnswer) {
    Ranking().OpenWindow();
    client.Frames(1);
    client.Reply(DressClient::AnswerLine("contestranking", "1", "Ann`" + kOutfit + "`12&"));
    Ranking().CloseWindow();
    // An answer while closed replaces the list; a closed window shows it when opened.
    Ranking().RequestRanking();
    client.Frames(1);
    client.Reply(DressClient::AnswerLine(
        "contestranking", "1",
        "Cy`" + kOutfit + "`30&Ann`" + kOutfit + "`12&Di`" + kOutfit + "`4&Ed`" + kOutfit + "`1&"));
    EXPECT_EQ(Ranking().m_RankingList.size(), 4u);
    // No reply to this opening has come yet, so the lines below can only come from the four
    // records stored while the window was closed.
    Ranking().OpenWindow();
    // The first opening, the direct request and this opening make three. No frame has run since,
    // so OpenWindow itself issues the request.
    EXPECT_EQ(Requests(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Shown(k)) << "the fourth entry has no line";
    EXPECT_EQ(Line(0).m_UserNameLabel->Text(), "Cy");
    EXPECT_EQ(Line(2).m_RankingLabel->Text(), "3");

    client.Frames(1);
    // Result "1" with no records is a valid answer: it replaces the old list instead of leaving it
    // on show.
    client.Reply(DressClient::AnswerLine("contestranking", "1", ""));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(k)) << "an empty ranking empties the lines";
    client.ClearMessages();
    Ranking().RequestRanking();
    client.Frames(1);
    // Result "0" takes the other path and must raise exactly one message; the log was cleared
    // above so that earlier ones don't count.
    client.Reply(DressClient::AnswerLine("contestranking", "0", ""));
    ASSERT_EQ(client.Messages().size(), 1u);
    EXPECT_EQ(client.Messages()[0].text, "");
}

TEST_F(RankingTest, TheFirstPlaceGoesToTheTownDisplay) {
    // The town's display carries id 2703; give this scene one if its layout lacks it.
    ContestSlot* town = GUI_IDManager::FindInID<ContestSlot>(ContestRankingWindow::kTownFirstPlaceId);
    if (town == nullptr) {
        engine::Node& node = client.scene->UiRoot()->AddChild("TownFirstPlace");
        node.AddComponent<GUI_ID>().m_ID = ContestRankingWindow::kTownFirstPlaceId;
        town = &node.AddComponent<ContestSlot>();
        // Listed by hand so that FindInID can return this slot, which the assertion below confirms
        // before the test relies on it.
        GUI_IDManager::m_IDList.push_back(node.GetComponent<GUI_ID>());
    }
    ASSERT_EQ(GUI_IDManager::FindInID<ContestSlot>(ContestRankingWindow::kTownFirstPlaceId), town);
    // The window is never opened in this test: the answer alone must update the town's display.
    Ranking().RequestRanking();
    client.Frames(1);
    client.Reply(
        DressClient::AnswerLine("contestranking", "1", "Ann`" + kOutfit + "`12&Bo`" + kOutfit + "`5&"));
    EXPECT_EQ(town->m_pDeckInfo.m_UserName, "Ann");
    EXPECT_EQ(town->m_pDeckInfo.m_iRanking, 1);

    Ranking().RequestRanking();
    client.Frames(1);
    client.Reply(DressClient::AnswerLine("contestranking", "1", ""));
    EXPECT_EQ(town->m_pDeckInfo.m_UserName, "Ann") << "no records: the town keeps its leader";
}

}  // namespace
}  // namespace stylist::test
