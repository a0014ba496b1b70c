// The town screen and its buildings: entering and leaving, the one ranking
// request per run and the leading outfit it shows (without the ranking's
// fanfare), the store buildings, and the hint that points at the nearest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/contest/ContestSlot.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownHint.h"
#include "client/town/TownStore.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/client/town/TownFixture.h"

namespace stylist::test {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::Not;
using ::testing::StartsWith;

// The clips of the effects played so far.
std::vector<std::string> EffectClips(DressClient& client) {
    std::vector<std::string> clips;
    for (const engine::AudioRequest& request : client.audio->EffectsPlayed()) clips.push_back(request.clip);
    return clips;
}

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

TEST_F(TownScreen, TheTownsQuietRankingFetchPlaysNoFanfareButTheRankingDoes) {
    client->Room().ClickTown();
    client->Frames(1);
    ASSERT_EQ(client->LastCommand(), "contestranking");
    const std::string leader = "0,-1,-1,1001,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";
    const std::string ranking = DressClient::AnswerLine("contestranking", "1", "Bora`" + leader + "`12&");
    client->Reply(ranking);
    client->Drain();
    EXPECT_THAT(EffectClips(*client), Each(Not(StartsWith("Battle"))));
    // The ranking window itself still gets its fanfare.
    Main::CallOp("TownWindow", "ClickTown");
    ASSERT_TRUE(Main::CallOp("ContestRankingWindow", "OpenWindow"));
    for (int i = 0; i < 10 && client->LastCommand() != "contestranking"; ++i) client->Frames(1);
    client->Reply(ranking);
    client->Drain();
    EXPECT_THAT(EffectClips(*client), Contains(StartsWith("Battle")));
}

// The hint on entering points down at a shop in view; walking away from
// every shop turns it to the screen's edge on the nearest one's side.
TEST_F(TownScreen, TheHintPointsAtTheNearestShop) {
    Town().m_isFirstOpen = false;
    client->Room().ClickTown();
    client->Frames(2);
    client->Drain();
    auto* hint = Town().m_MainPanel->GetComponentInChildren<TownHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->PointedStore(), nullptr);
    EXPECT_TRUE(hint->PointsIntoView());
    const engine::Vec2 shop = hint->PointedStore()->node().WorldPosition();
    const engine::Vec2 arrow = hint->m_Arrow->node().WorldPosition();
    EXPECT_LE(std::abs(shop.x), 320.0f - TownHint::kInViewMargin) << "the shop on entering is in view";
    EXPECT_FLOAT_EQ(arrow.x, shop.x);
    EXPECT_EQ(hint->m_Arrow->m_SpriteName, "hint_arrow_down");
    EXPECT_EQ(hint->m_Label->Text(), GameText(TownHint::kTextTapShop));

    struct Case {
        float x;     // where the player stands
        float side;  // where the arrow points: +1 right, -1 left
    };
    // Between the first shop (x -90) and the second (1300), and past the last (2700).
    for (const Case c : {Case{500, -1}, Case{800, 1}, Case{3400, -1}}) {
        Main::m_LobbyCharManager->m_MyLobbyChar->SetPosition({c.x, -200, 0});
        client->Frames(1);
        EXPECT_FALSE(hint->PointsIntoView()) << c.x;
        EXPECT_EQ(hint->m_Arrow->m_SpriteName, "hint_arrow_side") << c.x;
        EXPECT_GT(hint->m_Arrow->node().localPosition.x * c.side, 0.0f) << c.x;
        EXPECT_EQ(hint->m_Arrow->node().localScale.x, c.side) << c.x;
        EXPECT_EQ(hint->m_Label->Text(), GameText(TownHint::kTextWalkToShop)) << c.x;
        EXPECT_THAT(hint->m_Label->Text(), Not(::testing::IsEmpty()));
    }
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
