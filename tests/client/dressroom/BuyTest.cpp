// Buying in the dressing room: the ownership check and its messages, the
// buyitem and adsreward exchanges, and the rewarded-video roads to them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/dressroom/ItemListSlot.h"
#include "engine/core/Node.h"
#include "tables/ItemTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// An unowned item of slot 3 made into the kind a test needs.
ItemTable& Unowned(DressClient& client, int index, int buyType, int price) {
    // The item is changed in place in the client's own table, so the change lasts for the rest of
    // the test. Ownership is reset as well, which lets a loop call this again for an item an
    // earlier case marked as owned.
    ItemTable& item = client.Item(index);
    item.m_BuyType = buyType;
    item.m_isPrice = price;
    item.m_isBuy = 0;
    return item;
}

int SomeTop(DressClient& client) {
    // Takes the first shown item of category 3 in table order and passes over empty table entries.
    for (const auto& item : client.Tables().m_ITM)
        if (item != nullptr && item->Category == 3 && item->m_isShow != 0) return item->index;
    // A function that returns a value can't use a fatal assertion, so the failure is recorded and
    // 0 returned; the test runs on with that index.
    ADD_FAILURE() << "no top";
    return 0;
}

int OtherTop(DressClient& client, int except) {
    // The same search with one index left out, for tests that need two different items in one
    // answer.
    for (const auto& item : client.Tables().m_ITM)
        if (item != nullptr && item->Category == 3 && item->m_isShow != 0 && item->index != except)
            return item->index;
    ADD_FAILURE() << "no second top";
    return 0;
}

class Buying : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        client->Room().OpenWindow();
        // The tab of category 3 is opened so that the items picked by SomeTop belong to the list
        // on show.
        client->Room().ClickItemTab(&client->Category(3));
        // Messages from opening the window are dropped, so each test counts only its own.
        client->ClearMessages();
    }
    // Declared before the client so that the folder outlives it.
    TempFolder data;
    std::unique_ptr<DressClient> client;
};

TEST_F(Buying, TheJewelThresholdDecidesBetweenTheRefusalAndTheConfirmation) {
    SelectCharWindow& room = client->Room();
    ItemTable& item = Unowned(*client, SomeTop(*client), 1, 300);
    const std::string before = room.GetCurDeckString();

    // The price is 300: 299 jewels are refused, while exactly 300 are enough and lead to the
    // question.
    client->User().m_HaveJewel = 299;
    room.ClickItem(&item);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::NorMessage);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(108));
    client->ClearMessages();

    client->User().m_HaveJewel = 300;
    room.ClickItem(&item);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::BuyItem);
    EXPECT_EQ(client->Messages()[0].text, "Buy this item for 300 jewels?");
    EXPECT_EQ(client->Messages()[0].item, item.index);
    // The item is remembered here while the question is open, since the later Yes has to know what
    // to buy.
    EXPECT_EQ(client->Editor().m_pBuyItemTable, &item);
    EXPECT_EQ(room.GetCurDeckString(), before) << "an unowned item is not put on";
}

TEST_F(Buying, EachUnownedBuyTypeHasItsMessageAndOwnedOnesAreWornAtOnce) {
    SelectCharWindow& room = client->Room();
    struct Case {
        int buyType;
        GameMessageType type;
        int code;
    };
    const int top = SomeTop(*client);
    // Buy type 1 depends on the jewels and has its own test above; these three types give a fixed
    // message each, and only type 4 leads to a video offer.
    for (const Case& c :
         {Case{2, GameMessageType::NorMessage, 122}, Case{3, GameMessageType::NorMessage, 121},
          Case{4, GameMessageType::BuyItemAds, 127}}) {
        SCOPED_TRACE(c.buyType);
        ItemTable& item = Unowned(*client, top, c.buyType, 0);
        room.ClickItem(&item);
        ASSERT_EQ(client->Messages().size(), 1u);
        EXPECT_EQ(client->Messages()[0].type, c.type);
        EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(c.code));
        EXPECT_NE(client->Editor().m_CurDeckInfo.m_CostumeIndex[3], top);
        client->ClearMessages();

        // Only ownership changes between the two clicks, so the same click that gave a message now
        // puts the item on.
        item.m_isBuy = 1;
        room.ClickItem(&item);
        EXPECT_THAT(client->Messages(), IsEmpty());
        EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[3], top);
        room.ClickItem(&item);  // off again for the next case
    }
}

TEST_F(Buying, YesSendsBuyitemAndTheAnswerMarksOwnedRefillsTheSlotAndSetsTheTotals) {
    SelectCharWindow& room = client->Room();
    const int top = SomeTop(*client);
    ItemTable& item = Unowned(*client, top, 1, 40);
    // The item was changed behind the list's back, so the list is refreshed before its slot and
    // price mark are looked at.
    room.UpdateItemList();
    ASSERT_NE(item.m_pItemListSlot, nullptr);
    EXPECT_TRUE(item.m_pItemListSlot->m_PriceRoot->ActiveSelf());
    client->User().m_HaveJewel = 500;
    room.ClickItem(&item);
    client->AnswerYes();
    client->Frames(1);
    EXPECT_EQ(client->LastCommand(), "buyitem");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"BuyItemIndex\":\"" + std::to_string(top) + "\""));
    EXPECT_THAT(client->LastJson(), HasSubstr("\"UserID\":\"user-1\""));

    // Making the item unowned above did not touch the stored points. They are counted afresh here
    // so that the difference after the answer is the bought item's points alone.
    Main::m_GoldPanel->UpdatePoint();
    const std::int64_t pointsBefore = client->User().m_Point;
    // The record holds the item index and the new jewel total. The 460 is taken over as it stands;
    // the client does not subtract the price itself.
    client->Reply(DressClient::AnswerLine("buyitem", "1", std::to_string(top) + "`460&"));
    EXPECT_EQ(item.m_isBuy, 1);
    EXPECT_EQ(client->User().m_HaveJewel, 460);
    EXPECT_EQ(client->User().m_Point, pointsBefore + item.m_iPoint);
    EXPECT_FALSE(item.m_pItemListSlot->m_PriceRoot->ActiveSelf());
    EXPECT_FALSE(item.m_pItemListSlot->m_RubyRoot->ActiveSelf());
    EXPECT_NE(client->Editor().m_CurDeckInfo.m_CostumeIndex[3], top) << "a bought item is not put on";
}

// The item's last slot is pooled: once another tab reused it, the answer
// leaves it showing what it shows now.
TEST_F(Buying, ABuyAnswerLeavesASlotThatNowShowsAnotherItem) {
    SelectCharWindow& room = client->Room();
    const int top = SomeTop(*client);
    ItemTable& item = Unowned(*client, top, 1, 40);
    room.UpdateItemList();
    ItemListSlot* slot = item.m_pItemListSlot;
    ASSERT_NE(slot, nullptr);
    room.ClickItemTab(&client->Category(2));
    ASSERT_TRUE(slot->m_isUse) << "the other tab reuses the slot";
    // What the slot shows now is noted before the answer, because the item may still have been
    // tied to this slot when the purchase was made.
    ItemTable* shown = slot->m_pITM;
    ASSERT_NE(shown, &item);

    // The answer handler is called directly, without a request, so only its effect on the reused
    // slot is tested.
    room.RES_buyitem("1", std::to_string(top) + "`460&");
    EXPECT_EQ(item.m_isBuy, 1);
    EXPECT_EQ(client->User().m_HaveJewel, 460);
    EXPECT_EQ(slot->m_pITM, shown);
}

TEST_F(Buying, BuyAnswersHandleEveryCompleteRecordAndSkipUnknownItems) {
    SelectCharWindow& room = client->Room();
    const int a = SomeTop(*client);
    const int b = OtherTop(*client, a);
    struct Case {
        std::string payload;
        bool aOwned, bOwned;
        std::int64_t jewels;
    };
    // Each record carries a total and the last good one stays: 90 then 70 ends at 70. In the third
    // case item 99999 is unknown, yet the record after it still counts and leaves 60. An index
    // that is no number drops its record, total included, so the 1000 stays.
    for (const Case& c : {
             Case{std::to_string(a) + "`90&" + std::to_string(b) + "`70&", true, true, 70},
             Case{std::to_string(a) + "`90", false, false, 1000},              // no trailing '&': nothing
             Case{"99999`80&" + std::to_string(b) + "`60&", false, true, 60},  // unknown item skipped
             Case{"abc`80&", false, false, 1000},
         }) {
        SCOPED_TRACE(c.payload);
        // Both items and the jewels are reset for each case, or ownership from an earlier one
        // would hide a record that did nothing.
        Unowned(*client, a, 1, 10);
        Unowned(*client, b, 1, 10);
        client->User().SetJewel(1000);
        base::ScopedLogCapture log;
        room.RES_buyitem("1", c.payload);
        EXPECT_EQ(client->Item(a).m_isBuy != 0, c.aOwned);
        EXPECT_EQ(client->Item(b).m_isBuy != 0, c.bOwned);
        EXPECT_EQ(client->User().m_HaveJewel, c.jewels);
    }
    room.RES_buyitem("0", "");
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, "");
    client->ClearMessages();
    // Already owned (a retried purchase whose first answer was lost): the
    // record is the purchase's, and the client catches up with it quietly.
    room.RES_buyitem("2", std::to_string(a) + "`5&");
    // The last case above left this item unowned, so its ownership and the total of 5 can only
    // come from this record.
    EXPECT_THAT(client->Messages(), IsEmpty());
    EXPECT_EQ(client->Item(a).m_isBuy, 1);
    EXPECT_EQ(client->User().m_HaveJewel, 5);
    Unowned(*client, a, 1, 10);
    room.RES_buyitem("2", "");
    EXPECT_EQ(client->Item(a).m_isBuy, 0) << "an answer without a record changes nothing";
}

TEST_F(Buying, TheVideoBonusPaysAndShowsTheAmount) {
    SelectCharWindow& room = client->Room();
    client->User().m_HaveJewel = 3;
    // The first number is the amount to show, the second the new total. The jewels become 120, not
    // 3 + 5.
    room.RES_adsreward("1", "5`120&");
    EXPECT_EQ(client->User().m_HaveJewel, 120);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, "You got 5 jewels! Thanks for watching.");
}

// The rewarded-video roads: rewarded, closed early, and no video ready.
TEST_F(Buying, VideoOffersSendTheirRequestOnlyOnceRewarded) {
    ASSERT_NE(client->ads, nullptr);
    SelectCharWindow& room = client->Room();
    client->Frames(3);  // the video asked for at start has loaded
    // Requests are counted from here on, so those sent while starting up don't matter.
    const std::size_t postsBefore = client->http->AllPosted().size();

    // Rewarded: the purchase request for the remembered video item.
    ItemTable& item = Unowned(*client, SomeTop(*client), 4, 0);
    room.ClickItem(&item);
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::BuyItemAds);
    client->AnswerYes();
    // Several frames are run, as the video has to be shown and rewarded before the purchase
    // request can go out.
    client->Frames(10);
    ASSERT_EQ(client->http->AllPosted().size(), postsBefore + 1);
    EXPECT_EQ(client->LastCommand(), "buyitem");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"BuyItemIndex\":\"" + std::to_string(item.index) + "\""));
    client->Reply(DressClient::AnswerLine("buyitem", "1", std::to_string(item.index) + "`0&"));
    EXPECT_EQ(item.m_isBuy, 1);
    client->ClearMessages();

    // Closed before the reward: nothing is sent. The next load fails.
    client->ads->outcome = engine::ScriptedRewardedAds::Outcome::ClosedEarly;
    // This affects the next load only. The video for this offer is already loaded, so it is still
    // shown and the show count reaches 2.
    client->ads->loadSucceeds = false;
    room.ClickShowAdsBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::ShowRewardAds);
    client->AnswerYes();
    client->Frames(10);
    EXPECT_EQ(client->ads->ShowCount(), 2);
    EXPECT_EQ(client->http->AllPosted().size(), postsBefore + 1);

    // No video ready: message 117 and nothing sent.
    room.ClickShowAdsBtn();
    client->AnswerYes();
    client->Frames(2);
    ASSERT_FALSE(client->Messages().empty());
    // The offer's own messages were not cleared, so only the newest one is compared.
    EXPECT_EQ(client->Messages().back().text, Main::m_ErrorList->GetErrorText(117));
    // The count stays at 2 because the failed load left nothing to show.
    EXPECT_EQ(client->ads->ShowCount(), 2);
    EXPECT_EQ(client->http->AllPosted().size(), postsBefore + 1);
}

}  // namespace
}  // namespace stylist::test
