// The town against the real stylist-server over loopback: into the town
// (ranking and position report), into a store, buy an item of its stock with
// jewels and wear it; the dressing room's outfit follows.

#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

TEST(TownStoreWithServer, BuyInAStoreAndWearIt) {
    servertest::TestServerOptions options;
    // The starting balance and the price limit in the search below belong together: a price from 1
    // to 2000 means one purchase can be paid for in full.
    options.economyJson = "\"starting_jewels\":2000";
    servertest::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    LivePlayer client(server, "town-itest-device");
    ASSERT_TRUE(client.Built()) << client.Error();
    engine::App& app = client.App();
    ASSERT_TRUE(client.SignIn()) << server.Log();
    UserData& user = *Main::m_UserData;
    ASSERT_EQ(user.m_HaveJewel, 2000);

    // An unowned jewel item of the tops becomes store 1's stock (the item
    // table names no store itself).
    ItemTable* item = nullptr;
    // Takes the first shown, unowned item of category 3 with buy type 1 and an affordable price.
    // If nothing fits, the pointer stays null and the assertion ends the test before the item is
    // touched.
    for (const auto& candidate : Main::m_GameTableManager->m_ITM)
        if (candidate != nullptr && candidate->Category == 3 && candidate->m_isShow != 0 &&
            candidate->m_isBuy == 0 && candidate->m_BuyType == 1 && candidate->m_isPrice > 0 &&
            candidate->m_isPrice <= 2000) {
            item = candidate.get();
            break;
        }
    ASSERT_NE(item, nullptr);
    item->m_iSTOIndex = 1;

    Main::CallOp("SelectCharWindow", "ClickTown");
    TownWindow& town = *Main::m_TownWindow;
    ASSERT_TRUE(town.m_isVisible);
    // Entering the town starts exchanges of its own. They have to finish first, so that the later
    // wait for idle is about the purchase alone.
    ASSERT_TRUE(RunUntil(app, [] { return LivePlayer::Idle(); })) << server.Log();
    client.Settle();

    TownStoreWindow& store = *Main::m_TownStoreWindow;
    town.CloseWindow();
    store.OpenWindow(1);
    store.ClickItemTab(Main::m_GameTableManager->Find_CAT_Table(3));
    // The item's own pointer to its entry is read only after the tab press has listed category 3;
    // the assertions below check the link in both directions.
    ItemListSlot* entry = item->m_pItemListSlot;
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_pITM, item);
    entry->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItem));
    // Both conditions are needed: idle alone can hold before the purchase is sent, and ownership
    // alone doesn't show that the exchange has ended.
    ASSERT_TRUE(RunUntil(app, [&] { return item->m_isBuy == 1 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_EQ(user.m_HaveJewel, 2000 - item->m_isPrice);
    EXPECT_EQ(store.m_RubyLabel->Text(), engine::Format("{0:N0}", user.m_HaveJewel));
    EXPECT_FALSE(entry->m_PriceRoot->ActiveSelf());

    // The same button now wears the item, because it is owned. The costume index is the category
    // number, 3.
    entry->ClickBtn();
    EXPECT_EQ(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex[3], item->index);
    EXPECT_TRUE(entry->m_CheckObj->ActiveSelf());

    store.ClickTown();
    EXPECT_TRUE(town.m_isVisible);
    // Going back to the town starts exchanges again, so they are finished before the client and
    // then the server are destroyed.
    ASSERT_TRUE(RunUntil(app, [] { return LivePlayer::Idle(); })) << server.Log();
}

}  // namespace
}  // namespace stylist::test
