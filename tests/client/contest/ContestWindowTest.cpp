// The contest window against a scripted link: fetching, groups of four with
// ranks by likes, votes moving on at once, the vote answer and the video road.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ads/VideoRewardAds.h"
#include "client/app/Main.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Pair;

// Builds one server record: fields parted by a backtick and closed by '&', so records can simply
// be added together. Entry(2, "B", 0) gives "2`B`", an outfit of twenty numbers with 853 at index
// 17, then "`u2`0&". The user id is made from the entry id, which lets a test tell whose entry was
// voted for.
std::string Entry(int id, const std::string& name, int likes) {
    return std::to_string(id) + "`" + name +
           "`0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1`u" + std::to_string(id) + "`" +
           std::to_string(likes) + "&";
}

class ContestTest : public ::testing::Test {
  protected:
    ContestTest() : client(data) {}
    ContestWindow& Contest() { return *Main::m_ContestWindow; }
    ContestSlot& Slot(int k) { return *Contest().m_ContestSlotList[static_cast<std::size_t>(k)]; }
    bool SlotShown(int k) { return Slot(k).node().ActiveSelf(); }
    std::string Progress() { return Contest().m_ContestCntLabel->Text(); }
    // Opens with `payload` as the server's entries.
    void OpenWith(const std::string& payload) {
        // The order matters: the window asks, one frame lets the request go out, and only then is
        // there a request for the scripted reply to answer.
        Contest().PreOpenWindow(0);
        client.Frames(1);
        // A fatal assertion ends only this helper, not the test that called it.
        ASSERT_EQ(client.LastCommand(), "getcontestcostume");
        client.Reply(DressClient::AnswerLine("getcontestcostume", "1", payload));
    }

    // Members are built in declaration order, so the folder must stand before the client that
    // takes it in its constructor. It is also removed after the client is gone.
    TempFolder data;
    DressClient client;
};

TEST_F(ContestTest, FiveEntriesMakeTwoGroupsAndEachVoteMovesOn) {
    // With four slots to a group, entries 1 to 4 form the first group and entry 5 stands alone in
    // the second, hence the total of 2 in the progress text.
    OpenWith(Entry(1, "A", 0) + Entry(2, "B", 0) + Entry(3, "C", 0) + Entry(4, "D", 0) + Entry(5, "E", 3));
    EXPECT_THAT(client.LastRecord(), Contains(Pair("VoteAds", "0")));
    ASSERT_TRUE(Contest().m_isVisible);
    EXPECT_TRUE(Contest().m_MainPanel->ActiveSelf());
    EXPECT_EQ(Progress(), "Voted 0 / 2");
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(SlotShown(k)) << k;
    EXPECT_EQ(Slot(1).m_UserNameLabel->Text(), "B");

    Slot(1).ClickVote();
    EXPECT_EQ(Contest().m_iPage, 1) << "moves on before the answer";
    EXPECT_EQ(Progress(), "Voted 1 / 2");
    EXPECT_TRUE(SlotShown(0));
    // The second group has one entry, so the slots left over from the first group must be hidden.
    for (int k = 1; k < 4; ++k) EXPECT_FALSE(SlotShown(k)) << k;
    EXPECT_EQ(Slot(0).m_UserNameLabel->Text(), "E");
    EXPECT_EQ(Slot(0).m_pDeckInfo.m_ivoterank, 1);
    client.Frames(1);
    EXPECT_EQ(client.LastCommand(), "contestvote");
    // Ranks are counted inside a group. A to D all have 0 likes and keep list order, so B is
    // second; counted over all five entries, E with 3 likes would push B to third.
    EXPECT_THAT(client.LastRecord(),
                IsSupersetOf({Pair("voteid", "2"), Pair("voteUserID", "u2"), Pair("voterank", "2")}));

    // A second vote waits for the link; the last group's vote closes the window.
    Slot(0).ClickVote();
    EXPECT_FALSE(Contest().m_isVisible);
    EXPECT_FALSE(Contest().m_MainPanel->ActiveSelf());
    EXPECT_EQ(Contest().m_ContestList.size(), 5u) << "kept until the next fetch";
    // The answer to the first vote frees the link, and the next frame sends the waiting vote for
    // entry 5 although the window has already closed.
    client.Reply(DressClient::AnswerLine("contestvote", "1", "2`480`1700000600`2&"));
    client.Frames(1);
    EXPECT_EQ(client.LastCommand(), "contestvote");
    EXPECT_THAT(client.LastRecord(), IsSupersetOf({Pair("voteid", "5"), Pair("voterank", "1")}));
}

TEST_F(ContestTest, RanksFollowLikesWhileSlotsKeepListOrder) {
    OpenWith(Entry(1, "Seven", 7) + Entry(2, "TwoA", 2) + Entry(3, "Nine", 9) + Entry(4, "TwoB", 2));
    EXPECT_EQ(Progress(), "Voted 0 / 1");
    const char* names[] = {"Seven", "TwoA", "Nine", "TwoB"};
    // 9 likes take rank 1 and 7 take rank 2; the two entries with 2 likes get 3 and 4.
    const int ranks[] = {2, 3, 1, 4};  // equal likes keep list order
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Slot(k).m_UserNameLabel->Text(), names[k]) << k;
        EXPECT_EQ(Slot(k).m_pDeckInfo.m_ivoterank, ranks[k]) << k;
        // The rank is held both in the list and in the slot's own deck info, and the two must
        // agree.
        EXPECT_EQ(Contest().m_ContestList[static_cast<std::size_t>(k)].m_ivoterank, ranks[k]) << k;
    }
    // The comparison puts more likes first: 7 against 9 gives 1, the reverse gives -1. A tie gives
    // 0, so keeping list order among equals is up to the sorting, not to this function.
    EXPECT_EQ(ContestWindow::VoteSort(Contest().m_ContestList[0], Contest().m_ContestList[2]), 1);
    EXPECT_EQ(ContestWindow::VoteSort(Contest().m_ContestList[2], Contest().m_ContestList[0]), -1);
    EXPECT_EQ(ContestWindow::VoteSort(Contest().m_ContestList[1], Contest().m_ContestList[3]), 0);
    Slot(0).ClickVote();
    EXPECT_FALSE(Contest().m_isVisible) << "one group: one vote closes";
}

TEST_F(ContestTest, EmptyOrRefusedFetchesLeaveTheWindowClosed) {
    struct Case {
        const char* result;
        const char* payload;
        std::vector<std::string> messages;
    };
    // An accepted answer with no usable entry, whether empty, with an id that is no number or with
    // a damaged outfit, counts as having nothing to vote on. Results 0 and 2 are refusals with
    // messages of their own.
    const Case cases[] = {
        {"1", "", {"There are no outfits to vote on right now. Please come back later."}},
        {"1",
         "x`A`0,-1`u1`0&",
         {"There are no outfits to vote on right now. Please come back later."}},  // bad id
        {"1", "1`A`0,zz`u1`0&", {"There are no outfits to vote on right now. Please come back later."}},
        {"0", "", {""}},
        // A refusal says how long is left (the cases are in the season tests).
        {"2", "", {"Your next free vote opens in 00:00:00."}},
    };
    for (const Case& c : cases) {
        // The whole message list is compared below, so texts from the case before must go first.
        client.ClearMessages();
        Contest().PreOpenWindow(0);
        client.Frames(1);
        client.Reply(DressClient::AnswerLine("getcontestcostume", c.result, c.payload));
        EXPECT_FALSE(Contest().m_isVisible) << c.result << " " << c.payload;
        EXPECT_EQ(client.MessageTexts(), c.messages) << c.result << " " << c.payload;
    }
}

TEST_F(ContestTest, TheVoteAnswerSetsJewelsLockAndShowsItsTextEvenAfterClosing) {
    OpenWith(Entry(1, "A", 0));
    Slot(0).ClickVote();
    ASSERT_FALSE(Contest().m_isVisible);
    client.Frames(1);
    client.ClearMessages();
    // The first record sets the jewels to 345 and the lock's end to 1700000600. The second has as
    // many fields but no numbers in them, and must neither change these values nor add a message.
    client.Reply(DressClient::AnswerLine("contestvote", "1", "1`345`1700000600`3&bad`x`y`z&"));
    EXPECT_EQ(client.User().m_HaveJewel, 345);
    EXPECT_EQ(client.User().m_VoteLockEndTime, 1700000600);
    ASSERT_EQ(client.Messages().size(), 1u) << "the bad record is skipped";
    EXPECT_EQ(client.Messages()[0].type, GameMessageType::NorMessage);
    EXPECT_EQ(client.Messages()[0].text, "Thanks for your vote!");
}

TEST_F(ContestTest, OnlyTheVideoRoadAsksWithVoteAdsOne) {
    // A lock ending within the second counts as ended: no video question.
    client.User().m_VoteLockEndTime = 1000;
    Main::m_ServerTime = 999.5;
    client.Room().ClickVote();
    client.Frames(1);
    EXPECT_EQ(client.LastCommand(), "getcontestcostume");
    EXPECT_THAT(client.LastRecord(), Contains(Pair("VoteAds", "0")));
    client.Reply(DressClient::AnswerLine("getcontestcostume", "1", ""));

    // The callback is run by hand, so no video has to play. The check before it stops the test if
    // nothing was set.
    ASSERT_TRUE(Main::m_VideoRewardAds->m_OnVoteAds);
    Main::m_VideoRewardAds->m_OnVoteAds();
    client.Frames(1);
    EXPECT_EQ(client.LastCommand(), "getcontestcostume");
    EXPECT_THAT(client.LastRecord(), IsSupersetOf({Pair("VoteAds", "1"), Pair("UserID", "user-1")}));
}

}  // namespace
}  // namespace stylist::test
