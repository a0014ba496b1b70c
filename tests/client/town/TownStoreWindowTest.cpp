// The town store: its tabs and stock, the figure's try-on shared with the
// dressing room's outfit and local state, the check marks, and the purchase
// road through the dressing room's ownership check.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/FileIO.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/EmptySlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/StoreTable.h"
#include "tests/client/town/TownFixture.h"

namespace stylist::test {
namespace {

using ::testing::IsEmpty;

// Gives each test its own client and a small, known stock. The folder is declared before the
// client and so outlives it, while the item pointers lead into the client's tables and are valid
// only as long as the client exists.
class StoreScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        client->Room().OpenWindow();
        // Marks the town as already visited, so a test that passes through it doesn't get the
        // first visit's behaviour.
        Town().m_isFirstOpen = false;
        // The stock is set by each test.
        for (const auto& item : client->Tables().m_ITM)
            if (item != nullptr) item->m_iSTOIndex = 0;
        // Store 1 shows the categories 5, 3, 6; it sells three tops and a dress here.
        tops = ItemsOf(*client, 3, 4);
        // Only tops 0 to 2 go into the stock. The fourth stays out, which gives the tests an item
        // of the same category that this store doesn't sell.
        for (int k = 0; k < 3; ++k) Stock(*tops[static_cast<std::size_t>(k)], 1);
        dress = &Stock(*ItemsOf(*client, 5, 1).front(), 1);
    }
    // Changes to the tables or the outfit that the opening should reflect must be made before this
    // call. Messages are cleared last, so a test counts only those its own presses cause.
    void OpenStore(int store = 1) {
        client->Room().CloseWindow();  // as the town's road leaves it
        Store().OpenWindow(store);
        client->ClearMessages();
    }
    // The costume index of the tops, equal to their category number.
    std::size_t Slot3() const { return 3; }
    TempFolder data;
    std::unique_ptr<DressClient> client;
    std::vector<ItemTable*> tops;
    ItemTable* dress = nullptr;
};

// The figure must show the whole outfit, including pieces the store doesn't sell: the fourth top
// is worn but never appears among the entries.
TEST_F(StoreScreen, OpeningShowsTheStoresTabsAndFirstCategoryOverACopyOfTheOutfit) {
    client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()] = tops[3]->index;  // not sold here
    OpenStore();
    EXPECT_EQ(Store().m_StoreBg->m_SpriteName, "shopbg1");
    EXPECT_EQ(Store().m_TitleLabel->Text(), "Ribbon Boutique");
    std::vector<int> tabs;
    for (ItemTabSlot* tab : Store().m_SlotList)
        if (tab->m_isUse) tabs.push_back(tab->m_pCAT->m_Index);
    EXPECT_EQ(tabs, (std::vector<int>{5, 3, 6}));
    // The store's own order decides the starting category: with 5, 3, 6 it is 5, not the lowest
    // number.
    EXPECT_EQ(Store().m_pCurCAT, &client->Category(5));
    EXPECT_EQ(StoreListed(), (std::vector<int>{dress->index}));
    EXPECT_EQ(Store().m_CharSlot->m_CurSetItemTable[Slot3()], tops[3]) << "the figure wears the outfit";

    // A tab press (the shared tab calls the store by name) lists that category.
    for (ItemTabSlot* tab : Store().m_SlotList)
        if (tab->m_isUse && tab->m_pCAT->m_Index == 3) tab->Click();
    EXPECT_EQ(Store().m_pCurCAT, &client->Category(3));
    EXPECT_EQ(StoreListed(), (std::vector<int>{tops[0]->index, tops[1]->index, tops[2]->index}));
}

// Hiding a category removes its tab but doesn't move the starting category on to the next one.
// With 5 hidden the tabs are 3 and 6, yet the list still holds the dress of category 5.
TEST_F(StoreScreen, AHiddenFirstCategoryHasNoTabButItsItemsAreListed) {
    client->Category(5).m_isShow = 0;
    OpenStore();
    std::vector<int> tabs;
    for (ItemTabSlot* tab : Store().m_SlotList)
        if (tab->m_isUse) tabs.push_back(tab->m_pCAT->m_Index);
    EXPECT_EQ(tabs, (std::vector<int>{3, 6}));
    EXPECT_EQ(StoreListed(), (std::vector<int>{dress->index}));
    client->Category(5).m_isShow = 1;
}

// An item is listed when it is shown, belongs to the open store and is either owned or of a type
// other than 100. An unowned jewel or video item therefore appears, while an unowned item of type
// 100 doesn't.
TEST_F(StoreScreen, TheStockFilter) {
    struct Case {
        const char* what;
        int store;
        int buyType;
        int owned;
        int shown;
        bool listed;
    };
    const Case cases[] = {
        {"owned, this store", 1, 0, 1, 1, true},
        {"unowned jewel item", 1, 1, 0, 1, true},
        {"unowned video item", 1, 4, 0, 1, true},
        {"unowned, owned-from-start type", 1, 100, 0, 1, false},
        {"owned, owned-from-start type", 1, 100, 1, 1, true},
        {"another store", 2, 0, 1, 1, false},
        {"no store", 0, 0, 1, 1, false},
        {"hidden", 1, 0, 1, 0, false},
    };
    OpenStore();
    Store().ClickItemTab(&client->Category(3));
    for (const Case& c : cases) {
        ItemTable& item = *tops[0];
        // Sets store, type, ownership and price together, so no case inherits them from the one
        // before.
        Stock(item, c.store, c.buyType, c.owned);
        item.m_isShow = c.shown;
        // The list doesn't follow table edits made directly by a test; it has to be rebuilt before
        // the entry is looked up.
        Store().UpdateItemList();
        EXPECT_EQ(EntryOf(item) != nullptr, c.listed) << c.what;
        item.m_isShow = 1;
    }
}

// One button works as a toggle: the first press wears the item, the second puts the slot back to
// its default, which is -1 for tops and a picture for the background.
TEST_F(StoreScreen, TryOnDressesBothOutfitsSavesAndPressingAgainTakesOff) {
    OpenStore();
    Store().ClickItemTab(&client->Category(3));
    ItemListSlot* entry = EntryOf(*tops[0]);
    ASSERT_NE(entry, nullptr);
    entry->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], tops[0]->index);
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], tops[0]->index);
    // The file is compared straight after the press, so the outfit must be saved at once and not
    // when the store closes. A missing file reads as an empty string and fails the comparison.
    EXPECT_EQ(Main::m_FileIO->readStringFromFile(OutfitEditor::kCostumeStateFile).value_or(""),
              client->Room().GetCurDeckString());
    EXPECT_TRUE(entry->m_CheckObj->ActiveSelf());

    entry->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], -1);
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], -1);
    EXPECT_FALSE(entry->m_CheckObj->ActiveSelf());

    // The background slot's default is a picture, not nothing.
    ItemTable& background = Stock(*ItemsOf(*client, 17, 2).back(), 1);
    Store().ClickItemTab(&client->Category(17));
    EntryOf(background)->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[17], background.index);
    // Taking the background off leaves 853 in slot 17, where the same press left -1 in slot 3.
    EntryOf(background)->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);
}

// The check mark has to follow the worn item through three cases: replacement within a list, a
// list rebuilt by a tab change, and removal through the empty slot.
TEST_F(StoreScreen, OnlyTheLastOfThreePressesKeepsTheCheckMarkAndTakeOffClearsIt) {
    OpenStore();
    Store().ClickItemTab(&client->Category(3));
    for (int k = 0; k < 3; ++k) EntryOf(*tops[static_cast<std::size_t>(k)])->ClickBtn();
    // Tops 0, 1 and 2 were pressed in turn and share one slot, so each press replaces the last and
    // only k == 2 is still marked.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(EntryOf(*tops[static_cast<std::size_t>(k)])->m_CheckObj->ActiveSelf(), k == 2) << k;
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], tops[2]->index);

    // Away to another tab and back: the worn entry is found again.
    Store().ClickItemTab(&client->Category(5));
    // Coming back fills the list again, so the mark has to be derived from the outfit. The press
    // on top 0 then has to clear a mark that no press in this list had set.
    Store().ClickItemTab(&client->Category(3));
    EXPECT_TRUE(EntryOf(*tops[2])->m_CheckObj->ActiveSelf());
    EntryOf(*tops[0])->ClickBtn();
    EXPECT_FALSE(EntryOf(*tops[2])->m_CheckObj->ActiveSelf());
    EXPECT_TRUE(EntryOf(*tops[0])->m_CheckObj->ActiveSelf());

    // The empty slot acts on the category being shown, here 3, so it takes off top 0 without
    // pressing that item's own entry.
    Store().node().GetComponentInChildren<EmptySlot>()->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], -1);
    EXPECT_FALSE(EntryOf(*tops[0])->m_CheckObj->ActiveSelf());
}

// Pressing an unowned item must not dress the figure. Types 3 and 2 end in a plain message with
// codes 121 and 122, while type 4 asks a question with code 127 and keeps the item pending for the
// answer.
TEST_F(StoreScreen, UnownedItemsTakeTheDressingRoomsCheck) {
    OpenStore();
    Store().ClickItemTab(&client->Category(3));
    struct Case {
        int buyType;
        int code;
        bool pending;
    };
    // A video item asks the room's video question here too.
    const Case cases[] = {{3, 121, false}, {2, 122, false}, {4, 127, true}};
    for (const Case& c : cases) {
        // Emptied for each case, so a pending item can only come from the press being checked.
        client->Editor().m_pBuyItemTable = nullptr;
        Stock(*tops[0], 1, c.buyType, 0);
        Store().UpdateItemList();
        EntryOf(*tops[0])->ClickBtn();
        const auto shown = client->Messages();
        ASSERT_EQ(shown.size(), 1u) << c.buyType;
        EXPECT_EQ(shown[0].type, c.buyType == 4 ? GameMessageType::BuyItemAds : GameMessageType::NorMessage);
        EXPECT_EQ(shown[0].text, Main::m_ErrorList->GetErrorText(c.code));
        EXPECT_EQ(client->Editor().m_pBuyItemTable == tops[0], c.pending) << c.buyType;
        EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], -1) << c.buyType;
        // Showing the message or the question sends nothing to the server, not even for the video
        // item.
        EXPECT_THAT(client->http->Commands(), IsEmpty());
        client->ClearMessages();
    }
    // Owned, an event item is worn like any other.
    Stock(*tops[0], 1, 3, 1);
    Store().UpdateItemList();
    EntryOf(*tops[0])->ClickBtn();
    EXPECT_THAT(client->Messages(), IsEmpty());
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], tops[0]->index);
}

// Follows a purchase from too few jewels, through the question and the server's answer, to the
// refreshed entry. Buying and wearing are separate presses: the slot is still -1 after the answer.
TEST_F(StoreScreen, BuyingWithJewelsRefreshesTheEntryWithoutWearingIt) {
    OpenStore();
    Store().ClickItemTab(&client->Category(3));
    ItemTable& item = Stock(*tops[1], 1, 1, 0, 300);
    Store().UpdateItemList();
    ItemListSlot* entry = EntryOf(item);
    ASSERT_TRUE(entry->m_PriceRoot->ActiveSelf());

    // Tests the limit from both sides at a price of 300: 299 jewels give message 108 and no
    // question, while exactly 300 are enough and bring up question 109 with the price filled in.
    client->User().m_HaveJewel = 299;
    entry->ClickBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text, Main::m_ErrorList->GetErrorText(108));
    client->ClearMessages();

    client->User().m_HaveJewel = 300;
    entry->ClickBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::BuyItem);
    EXPECT_EQ(client->Messages()[0].text, engine::Format(Main::m_ErrorList->GetErrorText(109), 300));
    EXPECT_EQ(client->Messages()[0].item, item.index);
    client->AnswerYes();
    // The request goes out with a frame, so one has to run after the answer before the command can
    // be read.
    client->Frames(1);
    ASSERT_EQ(client->LastCommand(), "buyitem");
    // The answer carries the item's index and the new balance. The label must then read 1,000, the
    // server's figure, and not the 0 that 300 - 300 would give locally.
    client->Reply(DressClient::AnswerLine("buyitem", "1", std::to_string(item.index) + "`1000&"));
    EXPECT_EQ(item.m_isBuy, 1);
    // The entry pointer was taken before the purchase, so this also shows that the entry is
    // updated in place.
    EXPECT_FALSE(entry->m_PriceRoot->ActiveSelf());
    EXPECT_EQ(Store().m_RubyLabel->Text(), "1,000");
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], -1) << "bought, not yet worn";
    entry->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], item.index);
}

// Store and dressing room share the outfit and the slot types, so a press in the room must change
// the outfit without reaching the closed store's figure.
TEST_F(StoreScreen, ClosedStoreIgnoresTheDressingRoomsPresses) {
    OpenStore();
    Store().ClickTown();
    // Remembered before the room's press, so the later comparison shows whether the closed store's
    // figure was touched.
    const ItemTable* storeShows = Store().m_CharSlot->m_CurSetItemTable[Slot3()];
    Main::CallOp("TownWindow", "ClickTown");
    ASSERT_TRUE(client->Room().m_isVisible);
    client->Room().ClickItemTab(&client->Category(3));
    ItemListSlot* roomEntry = nullptr;
    // EntryOf() searches the store's list, so the room's own list has to be walked here.
    for (ItemListSlot* slot : client->Room().m_SlotList2)
        if (slot->m_isUse && slot->m_pITM == tops[0]) roomEntry = slot;
    ASSERT_NE(roomEntry, nullptr);
    roomEntry->ClickBtn();
    EXPECT_EQ(client->Editor().m_CurDeckInfo.m_CostumeIndex[Slot3()], tops[0]->index);
    EXPECT_EQ(Store().m_CharSlot->m_CurSetItemTable[Slot3()], storeShows)
        << "the closed store's figure stays";
    for (ItemTabSlot* tab : client->Room().m_SlotList_R)
        if (tab->m_isUse && tab->m_pCAT->m_Index == 5) tab->Click();
    EXPECT_EQ(Store().m_pCurCAT, &client->Category(5)) << "unchanged since the store closed";
}

}  // namespace
}  // namespace stylist::test
