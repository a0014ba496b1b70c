// Saved costumes, the saved-costume list, contest entry, voting, the talk
// box and the four clocks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/GameClock.h"
#include "client/dressroom/DeckListSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/client/app/ProbeWindow.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Costumes : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        client->Room().OpenWindow();
        client->ClearMessages();
    }
    // Fills the user's list directly, without the server. The ids start at 100 so that an id can't
    // be mistaken for a position in the list.
    void SaveCostumes(int count) {
        client->User().m_DeckList.clear();
        for (int i = 0; i < count; ++i) {
            DeckInfo deck = DeckInfo::Default();
            deck.m_id = 100 + i;
            client->User().m_DeckList.push_back(deck);
        }
    }
    // Declared before the client so that the folder is still there while the client shuts down.
    TempFolder data;
    std::unique_ptr<DressClient> client;
};

TEST_F(Costumes, SavingAsksBelowSixtyAndRefusesAtSixty) {
    // 59 is the last count with room for one more, so the question is asked; at 60 the list is
    // full and only a refusal appears.
    SaveCostumes(59);
    client->Room().ClickSaveBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::SaveDeck);
    client->ClearMessages();

    SaveCostumes(60);
    client->Room().ClickSaveBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::NorMessage);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(103));
}

TEST_F(Costumes, YesSavesTheCurrentOutfitAndEachAnswerRecordIsAppended) {
    SaveCostumes(0);
    client->Room().ClickSaveBtn();
    client->AnswerYes();
    client->Frames(1);
    EXPECT_EQ(client->LastCommand(), "savecostume");
    // The outfit is sent in the same text form the room gives for the current one.
    EXPECT_THAT(client->LastJson(),
                HasSubstr("\"CostumeIndex\":\"" + client->Room().GetCurDeckString() + "\""));
    base::ScopedLogCapture log;
    // Three records arrive and the last has a word in its outfit, so two costumes are added, each
    // with its own message. A short outfit of three numbers is kept as it came and not filled up
    // to twenty.
    client->Reply(DressClient::AnswerLine("savecostume", "1", "x`7`0,-1,5&x`8`0,1,2,3&x`9`0,bad&"));
    ASSERT_EQ(client->User().m_DeckList.size(), 2u) << "the damaged costume is skipped";
    EXPECT_EQ(client->User().m_DeckList[0].m_id, 7);
    EXPECT_EQ(client->User().m_DeckList[0].m_CostumeIndex, (std::vector<int>{0, -1, 5}));
    EXPECT_EQ(client->User().m_DeckList[1].m_id, 8);
    const auto messages = client->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, Main::m_ErrorList->GetErrorText(104));
    EXPECT_EQ(messages[1].text, Main::m_ErrorList->GetErrorText(104));
}

TEST_F(Costumes, TheListShowsEveryCostumeNamedByPositionAndLoadsOne) {
    DeckListWindow& list = client->Decks();
    SaveCostumes(0);
    list.OpenWindow();
    EXPECT_EQ(list.m_DeckCntLabel->Text(), "Saved outfits 0 / 60");
    EXPECT_THAT(list.m_SlotList, IsEmpty());
    ASSERT_NE(list.m_EmptyHint, nullptr);
    EXPECT_TRUE(list.m_EmptyHint->ActiveSelf());

    SaveCostumes(3);
    // The costume to be loaded has no background of its own, which matters for the load further
    // down.
    client->User().m_DeckList[2].m_CostumeIndex[17] = -1;
    client->User().m_DeckList[2].m_CostumeIndex[3] = 150;
    // Refreshes the rows while the window stays open.
    list.UpdateDeckList();
    ASSERT_EQ(list.m_SlotList.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(list.m_SlotList[static_cast<std::size_t>(p)]->node().Name(), std::to_string(p));
        // Numbered for the player, not by the server's ids (100, 101, 102).
        EXPECT_EQ(list.m_SlotList[static_cast<std::size_t>(p)]->m_IndexLabel->Text(), std::to_string(p + 1));
    }
    EXPECT_EQ(list.m_DeckCntLabel->Text(), "Saved outfits 3 / 60");
    EXPECT_FALSE(list.m_EmptyHint->ActiveSelf());

    // Load: the confirmation, then the costume over the outfit, 853 behind her.
    client->Editor().m_CurDeckInfo.m_CostumeIndex[17] = 854;
    // Row 2 holds the third costume. The click only asks; the outfit changes with the Yes below.
    list.m_SlotList[2]->ClickLoadBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::LoadDeck);
    client->AnswerYes();
    EXPECT_FALSE(list.m_isVisible);
    // The costume has -1 here and the outfit wore 854, so 853 comes from neither: loading puts the
    // default background in place of an empty one.
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[3], 150);
    // Loading changes the outfit in memory but has not written this file.
    EXPECT_FALSE(data.Exists("CurCostumeState"));

    // Fewer costumes: the surplus row is hidden and kept.
    SaveCostumes(1);
    list.OpenWindow();
    // Rows are reused: all three remain in the list, and those beyond the one costume are switched
    // off.
    EXPECT_EQ(list.m_SlotList.size(), 3u);
    EXPECT_FALSE(list.m_SlotList[1]->node().ActiveSelf());
}

TEST_F(Costumes, DeletingAsksSendsTheIdAndRemovesOnlyAKnownCostume) {
    DeckListWindow& list = client->Decks();
    SaveCostumes(2);
    list.OpenWindow();
    list.m_SlotList[1]->ClickDeleteBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::DeleteDeck);
    client->AnswerYes();
    client->Frames(1);
    EXPECT_EQ(client->LastCommand(), "deletecostume");
    // The request carries the server's id 101, not the row number 1.
    EXPECT_THAT(client->LastJson(), HasSubstr("\"DeleteCostumeIndex\":\"101\""));

    base::ScopedLogCapture log;
    // No costume has the id 555, so the answer must leave both in place.
    client->Reply(DressClient::AnswerLine("deletecostume", "1", "x`555&"));
    EXPECT_EQ(client->User().m_DeckList.size(), 2u);
    // The second field is the id to remove. The handler is called directly, as no further request
    // was sent.
    list.RES_deletecostume("1", "x`101&");
    ASSERT_EQ(client->User().m_DeckList.size(), 1u);
    EXPECT_EQ(client->User().m_DeckList[0].m_id, 100);
    EXPECT_EQ(list.m_DeckCntLabel->Text(), "Saved outfits 1 / 60");
    // Removing the last costume must leave an empty list and a matching count.
    list.RES_deletecostume("1", "x`100&");
    EXPECT_THAT(client->User().m_DeckList, IsEmpty());
    EXPECT_EQ(list.m_DeckCntLabel->Text(), "Saved outfits 0 / 60");
}

TEST_F(Costumes, ContestEntryOpensExactlyWhenTheLockEnds) {
    SelectCharWindow& room = client->Room();
    Main::m_ServerTime = 5000.0;
    // One second is left, so the entry is still locked.
    client->User().m_UploadLockEndTime = 5001;
    room.ClickUploadContestBtn();
    ASSERT_EQ(client->Messages().size(), 1u) << "locked: the time left, and nothing asked";
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::NorMessage);
    client->ClearMessages();
    // An end equal to the server's time already counts as over.
    client->User().m_UploadLockEndTime = 5000;
    room.ClickUploadContestBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::UploadContest);
    client->AnswerYes();
    client->Frames(1);
    EXPECT_EQ(client->LastCommand(), "uploadcontest");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"UserNickName\":\"Mina\""));
    client->ClearMessages();
    // The third field becomes the new end of the lock, taken over as it is.
    client->Reply(DressClient::AnswerLine("uploadcontest", "1", "a`b`86400&"));
    EXPECT_EQ(client->User().m_UploadLockEndTime, 86400);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(105));
    client->ClearMessages();
    // A refusal without a record shows its message and must not touch the lock set by the answer
    // before.
    room.RES_uploadcontest("2", "");
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(116));
    EXPECT_EQ(client->User().m_UploadLockEndTime, 86400);
}

TEST_F(Costumes, VotingOpensTheContestAtTheLockEndAndOffersAVideoBefore) {
    // The contest window asks the server for outfits to vote on: a plain round at the lock's end.
    Main::m_ServerTime = 900.0;
    client->User().m_VoteLockEndTime = 900;
    // The number of requests sent so far is also the index of the next one, which is how its text
    // is fetched below.
    const std::size_t before = client->http->AllPosted().size();
    client->Room().ClickVote();
    client->Frames(1);
    ASSERT_EQ(client->http->AllPosted().size(), before + 1);
    const std::string json = client->http->JsonOf(before);
    EXPECT_THAT(json, HasSubstr("\"select\":\"getcontestcostume\""));
    EXPECT_THAT(json, HasSubstr("\"VoteAds\":\"0\""));
    // The open request is answered so that it can't hold back or blur the second half of the test.
    client->Reply(DressClient::AnswerLine("getcontestcostume", "2", ""));
    client->ClearMessages();  // the refusal's time left

    // Before the lock ends, a video is offered instead and nothing is asked.
    client->User().m_VoteLockEndTime = 960;
    client->Room().ClickVote();
    client->Frames(1);
    EXPECT_EQ(client->http->AllPosted().size(), before + 1);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::VoteAds);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(20023));
}

TEST_F(Costumes, TheTalkButtonFlipsTheTalkBoxWhateverTheLayoutShowed) {
    SelectCharWindow& room = client->Room();
    // The box is switched on behind the room's back. The first click still leaves it shown, so the
    // button goes by the room's own state, which starts as hidden, and not by what the node shows.
    room.m_TalkRoot->SetActive(true);
    room.ClickTalkBtn();
    EXPECT_TRUE(room.m_TalkRoot->ActiveSelf());
    room.ClickTalkBtn();
    EXPECT_FALSE(room.m_TalkRoot->ActiveSelf());
}

TEST_F(Costumes, TheClocksShowTheJobAndTheLocksEverySecond) {
    SelectCharWindow& room = client->Room();
    UserData& user = client->User();
    Main::m_ServerTime = 10000.0;
    // An index of -1 means there is no job, and its clock stays blank.
    user.m_AlbaIndex = -1;
    // A little over one second is run so that an update made once a second is sure to fall within
    // it.
    client->app->RunFor(1.1);
    EXPECT_EQ(room.m_LeftTimeLabel->Text(), "");

    user.m_AlbaIndex = 3;
    // The ends are counted from the server's time as it is now, after the first run. This job
    // ended five seconds ago, so a text replaces the countdown.
    user.m_AlbaEndTime = static_cast<std::int64_t>(Main::m_ServerTime) - 5;
    user.m_UploadLockEndTime = static_cast<std::int64_t>(Main::m_ServerTime) + 3723;
    user.m_VoteLockEndTime = 0;
    client->app->RunFor(1.1);
    EXPECT_EQ(room.m_LeftTimeLabel->Text(), Main::m_ErrorList->GetErrorText(115));
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The run above uses up some of them, so the
    // seconds are left out of the comparison.
    EXPECT_EQ(room.m_UploadLockLeftTimeLabel->Text().substr(0, 6), "01:02:");
    // A lock that ended long ago shows nothing rather than a row of zeros.
    EXPECT_EQ(room.m_VoteLockLeftTimeLabel->Text(), "");
    EXPECT_EQ(room.m_RealTimeLabel->Text().size(), 5u);
}

}  // namespace
}  // namespace stylist::test
