// Contest seasons on the client: the ranking's season line, its house marks and
// its empty-season text, the town's card (last season's winner, else the leader),
// and the messages with the time left when a round or an entry is refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/app/GUI_ID.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/ContestWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";
const std::string kWinnerOutfit = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,7";
constexpr std::int64_t kNow = 1700000000;
// Some seconds past a whole hour, as frames advance the clock a little.
constexpr std::int64_t kSeasonEnd = kNow + 2 * 86400 + 5 * 3600 + 30;

class SeasonTest : public ::testing::Test {
  protected:
    SeasonTest() : client(data) {
        Main::m_ServerTime = static_cast<double>(kNow);
        // The town's card carries id 2703; give this scene one if its layout lacks it.
        town = GUI_IDManager::FindInID<ContestSlot>(ContestRankingWindow::kTownFirstPlaceId);
        if (town == nullptr) {
            engine::Node& node = client.scene->UiRoot()->AddChild("TownFirstPlace");
            node.AddComponent<GUI_ID>().m_ID = ContestRankingWindow::kTownFirstPlaceId;
            town = &node.AddComponent<ContestSlot>();
            GUI_IDManager::m_IDList.push_back(node.GetComponent<GUI_ID>());
        }
    }
    ContestRankingWindow& Ranking() { return *Main::m_ContestRankingWindow; }
    ContestRankingListSlot& Line(int k) { return *Ranking().m_RankingSlot[static_cast<std::size_t>(k)]; }
    void Answer(const std::string& payload) {
        Ranking().OpenWindow();
        client.Frames(1);
        ASSERT_EQ(client.LastCommand(), "contestranking");
        client.Reply(DressClient::AnswerLine("contestranking", "1", payload));
    }
    // A ranking record as this server writes it: the three old fields, then the
    // season, its end and the house mark.
    static std::string Record(const std::string& name, int likes, bool house, const std::string& tail = "") {
        return name + "`" + kOutfit + "`" + std::to_string(likes) + "`3`" + std::to_string(kSeasonEnd) + "`" +
               (house ? "1" : "0") + tail + "&";
    }

    TempFolder data;
    DressClient client;
    ContestSlot* town = nullptr;
};

TEST_F(SeasonTest, TheRankingShowsTheSeasonAndMarksHouseEntries) {
    Answer(Record("Ann", 12, false, "`0```0") + Record("Mina", 9, true) + Record("Bo", 5, false));
    ASSERT_NE(Ranking().m_SeasonLabel, nullptr);
    EXPECT_TRUE(Ranking().m_SeasonLabel->node().ActiveSelf());
    EXPECT_EQ(Ranking().m_SeasonLabel->Text(), "Season 3 · ends in 2d 5h");
    EXPECT_FALSE(Ranking().m_EmptyLabel->node().ActiveSelf());
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(Line(k).m_HouseMark, nullptr);
        EXPECT_EQ(Line(k).m_HouseMark->ActiveSelf(), k == 1) << "line " << k;
    }
    EXPECT_EQ(Line(1).m_UserNameLabel->Text(), "Mina");

    // Under a day, the time left counts down in hours, minutes and seconds.
    Main::m_ServerTime = static_cast<double>(kSeasonEnd - 3725);
    Ranking().UpdateWindow();
    EXPECT_EQ(Ranking().m_SeasonLabel->Text(), "Season 3 · ends in 01:02:05");
}

TEST_F(SeasonTest, ASeasonWithoutEntriesSaysSo) {
    // The record standing for the season: its costume "-" is no outfit.
    Answer("`-`0`4`" + std::to_string(kNow + 7 * 86400 + 30) + "`0`0```0&");
    EXPECT_THAT(Ranking().m_RankingList, IsEmpty());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Line(k).node().ActiveSelf()) << "line " << k;
    EXPECT_TRUE(Ranking().m_EmptyLabel->node().ActiveSelf());
    EXPECT_EQ(Ranking().m_EmptyLabel->Text(), "No outfits in this season yet. Be the first to enter!");
    EXPECT_EQ(Ranking().m_SeasonLabel->Text(), "Season 4 · ends in 7d 0h");
    EXPECT_FALSE(town->m_HasDeckInfo) << "nothing to show on the town's card";

    // An older server sends the three fields only: no season line, and still the empty text.
    Ranking().m_iSeason = 0;
    Answer("");
    EXPECT_FALSE(Ranking().m_SeasonLabel->node().ActiveSelf());
    EXPECT_TRUE(Ranking().m_EmptyLabel->node().ActiveSelf());
}

TEST_F(SeasonTest, TheTownCardShowsTheLastWinnerElseTheLeader) {
    ASSERT_NE(town->m_CaptionLabel, nullptr) << "the town's card has a caption line";
    // No season has finished: the leader of season 3.
    Answer(Record("Ann", 12, false, "`0```0") + Record("Bo", 5, false));
    EXPECT_EQ(town->m_pDeckInfo.m_UserName, "Ann");
    EXPECT_EQ(town->m_CaptionLabel->Text(), "Leading season 3");

    // Season 2 has a winner: the card shows her, not the current leader.
    Answer(Record("Ann", 14, false, "`2`Cleo`" + kWinnerOutfit + "`40") + Record("Bo", 5, false));
    EXPECT_EQ(town->m_pDeckInfo.m_UserName, "Cleo");
    EXPECT_EQ(town->m_pDeckInfo.m_iLikeCnt, 40);
    EXPECT_EQ(town->m_pDeckInfo.m_CostumeIndex.back(), 7);
    EXPECT_EQ(town->m_CaptionLabel->Text(), "Season 2 winner");
    EXPECT_EQ(Line(0).m_UserNameLabel->Text(), "Ann") << "the ranking itself stays the current season's";

    // An older server: the first record is the card, as before.
    Answer("Dee`" + kOutfit + "`3&");
    EXPECT_EQ(town->m_pDeckInfo.m_UserName, "Dee");
}

TEST_F(SeasonTest, ARefusedRoundSaysWhyAndHowLong) {
    struct Case {
        const char* what;
        std::string payload;
        std::string message;
    };
    client.User().m_VoteLockEndTime = kNow + 601;
    const Case cases[] = {
        {"the vote lock", "161`3725&", "Your next free vote opens in 01:02:05."},
        {"today's video rounds", "162`90000&", "You've used today's video votes. More in 1d 1h."},
        {"the video interval", "163`42&", "You can vote with a video again in 00:00:42."},
        {"a server that names nothing", "", "Your next free vote opens in 00:10:00."},
    };
    for (const Case& c : cases) {
        client.ClearMessages();
        Main::m_ContestWindow->PreOpenWindow(1);
        client.Frames(1);
        ASSERT_EQ(client.LastCommand(), "getcontestcostume") << c.what;
        client.Reply(DressClient::AnswerLine("getcontestcostume", "2", c.payload));
        EXPECT_THAT(client.MessageTexts(), ElementsAre(c.message)) << c.what;
        EXPECT_FALSE(Main::m_ContestWindow->m_isVisible) << c.what;
    }
}

TEST_F(SeasonTest, AVoteOnARoundOfAFinishedSeasonSaysItWasNotCounted) {
    Main::m_ContestWindow->PreOpenWindow(0);
    client.Frames(1);
    client.Reply(DressClient::AnswerLine("getcontestcostume", "1", "5`Ann`" + kOutfit + "`9`0&"));
    client.ClearMessages();
    Main::m_ContestWindow->ClickVote(Main::m_ContestWindow->m_ContestList.front());
    client.Frames(1);
    client.Reply(DressClient::AnswerLine("contestvote", "1", "5`500`0`28&"));
    EXPECT_THAT(
        client.MessageTexts(),
        ElementsAre("This contest season has ended, so the vote wasn't counted. Vote again in the new "
                    "season!"));
}

TEST_F(SeasonTest, EnterDuringTheEntryLockSaysHowLongIsLeft) {
    client.Room().OpenWindow();
    client.Frames(40);  // past the room's opening
    const auto now = static_cast<std::int64_t>(Main::m_ServerTime);
    client.User().m_UploadLockEndTime = now + 5 * 3600 + 8;
    client.ClearMessages();
    const ScriptRunner::Outcome pressed = client.Tap(SelectCharWindow::kUploadContestBtnId);
    ASSERT_TRUE(pressed.ok) << pressed.found;
    EXPECT_THAT(client.MessageTexts(), ElementsAre("You can enter the contest again in 05:00:07."));
    EXPECT_NE(client.LastCommand(), "uploadcontest");

    client.User().m_UploadLockEndTime = now - 1;
    client.ClearMessages();
    ASSERT_TRUE(client.Tap(SelectCharWindow::kUploadContestBtnId).ok);
    EXPECT_THAT(client.MessageTexts(), ElementsAre("Enter the contest with your current outfit?"));
}

}  // namespace
}  // namespace stylist::test
