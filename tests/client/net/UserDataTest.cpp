// The user's state lists, the jewel and point displays, and the saved-costume answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/net/GoldPanel.h"
#include "client/net/UserData.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"
#include "tests/client/net/NetFixture.h"

namespace stylist::test {
namespace {

using ::testing::IsEmpty;

// These tests feed list strings, totals and answers to UserData and GoldPanel, then read back the
// shared tables under Main::m_GameTableManager, the user's fields and the labels. UseItems swaps
// the loaded item table for a small known one and Owned reads its ownership values back, so a test
// calls them around the method it examines. A client must exist first, because everything is
// reached through Main's static pointers.
std::string LabelText(int id) {
    auto* label = GUI_IDManager::FindInID<engine::Label>(id);
    return label != nullptr ? label->Text() : "<no label>";
}

// Replaces the loaded item table with items of the given buy types and points
// (buy type -1 makes an empty slot); every item starts with m_isBuy = 7.
void UseItems(const std::vector<std::pair<int, int>>& items) {
    // A reference to the live table, so the code under test sees the replacement at once.
    auto& table = Main::m_GameTableManager->m_ITM;
    table.clear();
    int index = 0;
    for (const auto& [buyType, point] : items) {
        if (buyType < 0) {
            table.push_back(nullptr);
            continue;
        }
        // The index advances for real items only, so after an empty slot it no longer equals the
        // position: with a gap in the middle of three, the items at slots 0 and 2 get indexes 0
        // and 1.
        auto item = std::make_unique<ItemTable>();
        item->index = index++;
        item->m_BuyType = buyType;
        item->m_iPoint = point;
        item->m_isBuy = 7;
        table.push_back(std::move(item));
    }
}

std::vector<int> Owned() {
    std::vector<int> owned;
    // An empty slot is reported as -1, which keeps the result aligned with the table's positions.
    for (const auto& item : Main::m_GameTableManager->m_ITM) owned.push_back(item ? item->m_isBuy : -1);
    return owned;
}

TEST(UserDataLists, OwnedItemsSetOnlyTheSlotsBothCover) {
    struct Case {
        const char* list;
        std::vector<int> owned;
    };
    // A remaining 7 marks a slot the list did not touch. A short list leaves the tail alone,
    // surplus entries are dropped, and an unreadable or empty entry skips its own slot without
    // shifting later ones: "1,x,1" gives 1, 7, 1.
    const Case cases[] = {
        {"0,1,0", {0, 1, 0}},     {"", {7, 7, 7}},      {"1", {1, 7, 7}},
        {"1,1,1,1,1", {1, 1, 1}}, {"1,x,1", {1, 7, 1}}, {"1,,0", {1, 7, 0}},
    };
    NetClient client;
    client.Frames(1);
    for (const Case& c : cases) {
        // Refilled for each case so that values from the previous list cannot pass for untouched
        // ones.
        UseItems({{1, 1}, {1, 1}, {1, 1}});
        Main::m_UserData->LoadBuyItemStateString(c.list);
        EXPECT_EQ(Owned(), c.owned) << c.list;
    }
    UseItems({{1, 1}, {-1, 0}, {1, 1}});
    Main::m_UserData->LoadBuyItemStateString("1,1,1");
    EXPECT_EQ(Owned(), (std::vector<int>{1, -1, 1})) << "an entry on an empty slot is passed over";
}

TEST(UserDataLists, JobCountersFollowTheSameRule) {
    NetClient client;
    client.Frames(1);
    auto& jobs = Main::m_GameTableManager->m_ALB;
    ASSERT_GE(jobs.size(), 2u);
    // 9 does not occur in the list "4,5", so a third counter still at 9 proves it was left alone.
    for (auto& job : jobs) {
        if (job) job->m_iCnt = 9;
    }
    Main::m_UserData->LoadAlbaCntStateString("4,5");
    EXPECT_EQ(jobs[0]->m_iCnt, 4);
    EXPECT_EQ(jobs[1]->m_iCnt, 5);
    if (jobs.size() > 2 && jobs[2]) {
        EXPECT_EQ(jobs[2]->m_iCnt, 9);
    }
}

TEST(GoldPanelPoints, StarterItemsOwnedAndOnlyOwnedItemsCounted) {
    NetClient client;
    client.Frames(1);
    // buy type, points: jewel item owned, starter, free from 100 on, video item holding 2, job item not
    // owned.
    UseItems({{1, 10}, {0, 20}, {-1, 0}, {100, 40}, {4, 80}, {2, 160}});
    // The third entry falls on the empty slot. Slots 1 and 3 are loaded as not owned on purpose,
    // so that UpdateBuyState has to be what turns them to 1.
    Main::m_UserData->LoadBuyItemStateString("1,0,0,0,2,0");
    Main::m_GoldPanel->UpdateBuyState();
    EXPECT_EQ(Owned(), (std::vector<int>{1, 1, -1, 1, 2, 0}));
    // 10 + 20 + 40 = 70. The video item's 80 is left out because its value is 2 and not 1, and the
    // job item's 160 because its value is 0.
    EXPECT_EQ(Main::m_UserData->m_Point, 70);
    EXPECT_EQ(LabelText(GoldPanel::kPointLabelId), "70");

    // SetPoint changes only the label; the total stored in the user data stays at 70.
    Main::m_GoldPanel->SetPoint(5);
    EXPECT_EQ(LabelText(GoldPanel::kPointLabelId), "5");
    EXPECT_EQ(Main::m_UserData->m_Point, 70);
}

TEST(GoldPanelPoints, JewelTotalBeyond32BitsIsShownInFull) {
    NetClient client;
    Main::m_UserData->SetJewel(3000000000LL);
    EXPECT_EQ(Main::m_UserData->m_HaveJewel, 3000000000LL);
    EXPECT_EQ(LabelText(GoldPanel::kJewelLabelId), "3,000,000,000");
    Main::m_UserData->SetJewel(0);
    EXPECT_EQ(LabelText(GoldPanel::kJewelLabelId), "0");
}

TEST(SavedCostumes, EachAnswerAppendsItsRecords) {
    NetClient client;
    client.SignIn();
    // The middle record has an id that is not a number. It is dropped alone, and the records on
    // either side are still added.
    ASSERT_TRUE(client.http->Answer("getcharinfo?1&5`0,1,2&bad`1,2&9`3,-1&"));
    client.Frames(1);
    UserData& user = *Main::m_UserData;
    ASSERT_EQ(user.m_DeckList.size(), 2u);
    EXPECT_EQ(user.m_DeckList[0].m_id, 5);
    EXPECT_EQ(user.m_DeckList[1].m_id, 9);

    // A second answer in the same run appends again.
    user.StartStep(user.REQ_getcharinfo());
    ASSERT_TRUE(client.http->Answer("getcharinfo?1&5`0,1,2&9`3,-1&"));
    client.Frames(1);
    ASSERT_EQ(user.m_DeckList.size(), 4u);
    EXPECT_EQ(user.m_DeckList[2].m_id, 5);
    EXPECT_THAT(client.Messages(), IsEmpty());

    EXPECT_EQ(user.RES_getcharinfo("0", ""), "0");
    ASSERT_EQ(client.Messages().size(), 1u);
    EXPECT_EQ(client.Messages()[0].text, "");
    // The result decides, not the text: with "2" nothing is appended even though a record follows.
    user.RES_getcharinfo("2", "1`2&");
    EXPECT_EQ(user.m_DeckList.size(), 4u);
}

}  // namespace
}  // namespace stylist::test
