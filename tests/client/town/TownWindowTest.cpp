// The town screen and its buildings: entering and leaving, the one ranking
// request per run and the leading outfit it shows, and the store buildings.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/GUI_IDManager.h"
#include "client/contest/ContestSlot.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/TownStore.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/client/town/TownFixture.h"

namespace stylist::test {
namespace {

long CountOf(DressClient& client, const std::string& command) {
    const auto commands = client.http->Commands();
    return std::count(commands.begin(), commands.end(), command);
}

std::vector<TownStore*> Buildings() {
    std::vector<TownStore*> stores;
    Town().m_MainPanel->GetComponentsInChildren(stores);
    return stores;
}

class TownScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        client->Room().OpenWindow();
    }
    TempFolder data;
    std::unique_ptr<DressClient> client;
};

TEST_F(TownScreen, TheRankingIsAskedOnceAndItsLeaderShowsInTheTown) {
    client->Room().ClickTown();
    EXPECT_FALSE(client->Room().m_isVisible);
    ASSERT_TRUE(Town().m_isVisible);
    EXPECT_TRUE(Town().m_MainPanel->ActiveSelf());
    client->Frames(1);
    ASSERT_EQ(CountOf(*client, "contestranking"), 1);
    ASSERT_EQ(client->LastCommand(), "contestranking");
    const std::string leader = "0,-1,-1,1001,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";
    client->Reply(
        DressClient::AnswerLine("contestranking", "1", "Bora`" + leader + "`12&Cleo`" + leader + "`3&"));
    client->Drain();
    ContestSlot* first = GUI_IDManager::FindInID<ContestSlot>(TownWindow::kContest1DressId);
    ASSERT_EQ(Town().m_Contest1Dress, first);
    ASSERT_TRUE(first->m_HasDeckInfo);
    EXPECT_EQ(first->m_pDeckInfo.GetCostumeString(), leader);
    EXPECT_EQ(first->m_UserNameLabel->Text(), "Bora");

    // Back to the dressing room and into the town again: no second request.
    Main::CallOp("TownWindow", "ClickTown");
    EXPECT_FALSE(Town().m_isVisible);
    EXPECT_FALSE(Town().m_MainPanel->ActiveSelf());
    EXPECT_TRUE(client->Room().m_isVisible);
    client->Room().ClickTown();
    client->Frames(2);
    client->Drain();
    EXPECT_EQ(CountOf(*client, "contestranking"), 1);
    EXPECT_TRUE(Town().m_isVisible);
}

TEST_F(TownScreen, OpeningTheTownEntersTheLobbyAtStageZero) {
    Main::m_LobbyCharManager->m_LobbyStageType = 2;
    Town().m_isFirstOpen = false;
    client->Room().ClickTown();
    EXPECT_EQ(Main::m_LobbyCharManager->m_LobbyStageType, 0);
}

TEST_F(TownScreen, BuildingsNameTheirStoreAndOpenIt) {
    Town().m_isFirstOpen = false;
    client->Room().ClickTown();
    client->Frames(2);
    client->Drain();
    const std::vector<TownStore*> stores = Buildings();
    ASSERT_EQ(stores.size(), 3u);
    for (TownStore* store : stores) {
        ASSERT_NE(store->m_pSTO, nullptr) << store->m_StoreIndex;
        EXPECT_EQ(store->m_StoreNameLabel->Text(), store->m_pSTO->m_StoreName[1]);
    }
    TownStore* second =
        *std::find_if(stores.begin(), stores.end(), [](TownStore* s) { return s->m_StoreIndex == 2; });
    EXPECT_EQ(second->m_StoreNameLabel->Text(), "Twinkle Accessories");

    // A building whose store is unknown ignores the press.
    second->m_pSTO = nullptr;
    second->ClickStore();
    EXPECT_TRUE(Town().m_isVisible);
    EXPECT_FALSE(Store().m_isVisible);

    second->m_pSTO = client->Tables().Find_STO_Table(2);
    second->ClickStore();
    EXPECT_FALSE(Town().m_isVisible);
    ASSERT_TRUE(Store().m_isVisible);
    EXPECT_EQ(Store().m_pSTO->m_Index, 2);
    EXPECT_EQ(Store().m_StoreBg->m_SpriteName, "shopbg2");
    EXPECT_EQ(Store().m_TitleLabel->Text(), "Twinkle Accessories");

    // The store's way back re-enters the town.
    Main::m_LobbyCharManager->m_LobbyStageType = 1;
    Store().ClickTown();
    EXPECT_FALSE(Store().m_isVisible);
    EXPECT_FALSE(Store().m_MainPanel->ActiveSelf());
    EXPECT_TRUE(Town().m_isVisible);
    EXPECT_EQ(Main::m_LobbyCharManager->m_LobbyStageType, 0);
}

}  // namespace
}  // namespace stylist::test
