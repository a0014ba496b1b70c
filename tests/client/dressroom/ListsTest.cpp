// The dressing room's lists on a small item table: what each category and
// sub-category lists, the pools, the labels by buy type and the check marks.

#include <gtest/gtest.h>

#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/ItemTable.h"
#include "tables/SubCategoryTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

// Each test builds a DressClient on its own TempFolder, opens the room and presses tabs or slots
// through the same methods the window uses, then reads the pools, the editor and the item rows
// back. All but the scroll test first swap in kRows with UseSmallTables, which has to run before
// OpenWindow so that the room never lists rows that are then dropped. Items, pooled slots and the
// editor's outfit are shared state: a refill rebinds slots to other items, so a slot pointer kept
// across tab presses may show something else later.
struct ItemRow {
    int index;
    int category;
    int buyType;
    int price;
    int sub;
    int show = 1;
    int store = 0;
    int point = 3;
};

// Replaces the item and sub-category tables with a few rows: category 3
// (tops) has sub-categories 6 and 7 (8 hidden); category 4 has none.
void UseSmallTables(DressClient& client, const std::vector<ItemRow>& rows) {
    auto& items = client.Tables().m_ITM;
    // Rows loaded earlier go away here, so pointers to them must not be used afterwards.
    items.clear();
    for (const ItemRow& row : rows) {
        auto item = std::make_unique<ItemTable>();
        item->index = row.index;
        item->Category = row.category;
        item->IconFileName = "icon_" + std::to_string(row.index);
        item->ResourceFileName = "no_such_part";
        item->m_BuyType = row.buyType;
        item->m_isPrice = row.price;
        item->m_iSubCATIndex = row.sub;
        item->m_isShow = row.show;
        item->m_iSTOIndex = row.store;
        item->m_iPoint = row.point;
        // Buy type 0 and types from 100 up start owned, the others unowned: 300 (type 0) can be
        // worn at once, while 301 (type 1) has to be bought.
        item->m_isBuy = row.buyType == 0 || row.buyType >= 100 ? 1 : 0;
        items.push_back(std::move(item));
    }
    items.push_back(nullptr);  // a skipped row
    auto& subs = client.Tables().m_SCA;
    subs.clear();
    // The order matters to the tests: m_SCA[1] is sub-category 7. All three belong to category 3,
    // so the sub-category numbers on category 4's items match no tab of their own.
    for (auto [index, show] : {std::pair{6, 1}, std::pair{7, 1}, std::pair{8, 0}}) {
        auto sca = std::make_unique<SubCategoryTable>();
        sca->m_Index = index;
        sca->m_isShow = show;
        sca->m_MainCatIndex = 3;
        sca->m_BackSpriteName = "subtab_back";
        subs.push_back(std::move(sca));
    }
}

// Values run index, category, buy type, price, sub-category, then optionally show and store. Thus
// 305 is hidden by show 0, and 306 has store 2 and, being type 1, starts unowned.
const std::vector<ItemRow> kRows = {
    {300, 3, 0, 0, 6},    {301, 3, 1, 300, 6},      {302, 3, 4, 0, 7}, {303, 3, 2, 0, 6},  {304, 3, 3, 0, 6},
    {305, 3, 0, 0, 6, 0}, {306, 3, 1, 50, 6, 1, 2}, {400, 4, 0, 0, 1}, {401, 4, 1, 10, 9}, {402, 4, 0, 0, 6},
};

TEST(Lists, SubCategoriesFilterAndTheFirstVisibleOneIsSelected) {
    TempFolder data;
    DressClient client(data);
    UseSmallTables(client, kRows);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();

    room.ClickItemTab(&client.Category(3));
    ASSERT_NE(client.Editor().m_pCurSCA, nullptr);
    EXPECT_EQ(client.Editor().m_pCurSCA->m_Index, 6);
    // Hidden 305 and the unowned store item 306 are left out.
    EXPECT_EQ(client.Listed(), (std::vector<int>{300, 301, 303, 304}));
    int shownTabs = 0;
    // The pool may hold tabs that are not in use, so the flag is counted rather than the pool's
    // size.
    for (ItemSubTabSlot* tab : room.m_SlotList_Color) shownTabs += tab->m_isUse ? 1 : 0;
    EXPECT_EQ(shownTabs, 2);

    room.ClickSubItemTab(client.Tables().m_SCA[1].get());
    EXPECT_EQ(client.Listed(), (std::vector<int>{302}));

    // Once owned, the store item is listed in its category.
    client.Item(306).m_isBuy = 1;
    // Changing m_isBuy directly does not rebuild the list; the tab press does. It also returns to
    // sub-category 6, which is why 302 is gone again and 306 appears.
    room.ClickItemTab(&client.Category(3));
    EXPECT_EQ(client.Listed(), (std::vector<int>{300, 301, 303, 304, 306}));

    // No visible sub-category: everything of the category, whatever its sub-category.
    room.ClickItemTab(&client.Category(4));
    EXPECT_EQ(client.Editor().m_pCurSCA, nullptr);
    // 402 carries sub-category 6, which belongs to category 3, and is still listed.
    EXPECT_EQ(client.Listed(), (std::vector<int>{400, 401, 402}));
}

TEST(Lists, PoolsKeepTheirSlotsAndHideTheSurplus) {
    TempFolder data;
    DressClient client(data);
    UseSmallTables(client, kRows);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    room.ClickItemTab(&client.Category(4));
    ASSERT_EQ(room.m_SlotList2.size(), 3u);
    ItemListSlot* first = room.m_SlotList2[0];

    room.ClickItemTab(&client.Category(3));
    room.ClickSubItemTab(client.Tables().m_SCA[1].get());  // one item
    // Category 3 opened on sub-category 6 with four items (300, 301, 303, 304), growing the pool
    // from three. Narrowing to the single item 302 keeps all four slots and only switches three
    // off.
    EXPECT_EQ(room.m_SlotList2.size(), 4u) << "the pool grew to the largest list";
    EXPECT_EQ(room.m_SlotList2[0], first) << "slots are reused in pool order";
    EXPECT_TRUE(first->node().ActiveSelf());
    for (std::size_t i = 1; i < room.m_SlotList2.size(); ++i) {
        EXPECT_FALSE(room.m_SlotList2[i]->m_isUse);
        EXPECT_FALSE(room.m_SlotList2[i]->node().ActiveSelf());
    }
    // The item's link back to its slot must follow the refill, since this slot showed 400 before.
    EXPECT_EQ(client.Item(302).m_pItemListSlot, first);

    // The category tabs: one per visible category, the template hidden.
    std::size_t visible = 0;
    // UseSmallTables leaves the categories alone, so the expected count is taken from the loaded
    // table, passing over null rows.
    for (const auto& cat : client.Tables().m_CAT) visible += cat != nullptr && cat->m_isShow != 0 ? 1 : 0;
    EXPECT_EQ(room.m_SlotList_R.size(), visible);
    EXPECT_FALSE(room.m_SlotList2.Template()->ActiveSelf());
    room.OpenWindow();
    EXPECT_EQ(room.m_SlotList_R.size(), visible) << "reopening reuses the tabs";
}

TEST(Lists, EachBuyTypeShowsItsLabelUntilOwned) {
    TempFolder data;
    DressClient client(data);
    UseSmallTables(client, kRows);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    room.ClickItemTab(&client.Category(3));
    ItemListSlot& slot = *room.m_SlotList2[0];

    struct Case {
        int buyType;
        bool price, jewel, video;
        std::string label;
    };
    // Type 1 writes the price of 301, types 2 and 3 a fixed text, and type 4 clears the label.
    // Types 7 and 0 leave it untouched, so "keep" survives; type 0 shows no price even when
    // unowned.
    for (const Case& c : {Case{1, true, true, false, "300"}, Case{2, true, false, false, "Alb"},
                          Case{3, true, false, false, "1st"}, Case{4, true, false, true, ""},
                          Case{7, true, false, false, "keep"}, Case{0, false, false, false, "keep"}}) {
        SCOPED_TRACE(c.buyType);
        ItemTable& item = client.Item(301);
        item.m_BuyType = c.buyType;
        // The previous round ended with the item owned, which would hide every mark.
        item.m_isBuy = 0;
        // This marker text tells a label that was rewritten or cleared from one that SetData left
        // alone.
        slot.m_BuyPriceLabel->SetText("keep");
        slot.SetData(&item);
        EXPECT_EQ(slot.m_PriceRoot->ActiveSelf(), c.price);
        EXPECT_EQ(slot.m_RubyRoot->ActiveSelf(), c.jewel);
        EXPECT_EQ(slot.m_AdsRoot->ActiveSelf(), c.video);
        EXPECT_EQ(slot.m_BuyPriceLabel->Text(), c.label);
        EXPECT_EQ(slot.m_PointLabel->Text(), "3");
        item.m_isBuy = 1;
        slot.SetData(&item);
        EXPECT_FALSE(slot.m_PriceRoot->ActiveSelf());
        EXPECT_FALSE(slot.m_RubyRoot->ActiveSelf());
        EXPECT_FALSE(slot.m_AdsRoot->ActiveSelf());
    }
}

TEST(Lists, TheWornItemIsCheckedAfterPressesAndRefills) {
    TempFolder data;
    DressClient client(data);
    UseSmallTables(client, kRows);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    room.ClickItemTab(&client.Category(4));
    ItemListSlot* a = room.m_SlotList2[0];  // 400
    // 400 and 402 are both owned, so a press wears them directly; 401 between them is unowned and
    // is skipped.
    ItemListSlot* b = room.m_SlotList2[2];  // 402

    a->ClickBtn();
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[4], 400);
    EXPECT_TRUE(a->m_CheckObj->ActiveSelf());
    b->ClickBtn();
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[4], 402);
    EXPECT_FALSE(a->m_CheckObj->ActiveSelf());
    EXPECT_TRUE(b->m_CheckObj->ActiveSelf());
    EXPECT_EQ(client.Editor().m_LastClickItemSlot[4], b);

    // Away and back: the refill checks whichever slot shows the worn item.
    room.ClickItemTab(&client.Category(3));
    // Category 3 filled the same slots with other items in between, so the check has to be worked
    // out again from the outfit, not carried over with the slot.
    room.ClickItemTab(&client.Category(4));
    EXPECT_FALSE(room.m_SlotList2[0]->m_CheckObj->ActiveSelf());
    EXPECT_TRUE(room.m_SlotList2[2]->m_CheckObj->ActiveSelf());

    // Pressing the worn item takes it off and clears its check.
    room.m_SlotList2[2]->ClickBtn();
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[4], -1);
    EXPECT_FALSE(room.m_SlotList2[2]->m_CheckObj->ActiveSelf());
}

TEST(Lists, TheListResetsItsScrollAfterARefill) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    EXPECT_FLOAT_EQ(room.m_SlotList2.ResetCountdown(), SelectCharWindow::kScrollResetSeconds);
    // Four frames are enough to run the scroll countdown out, yet too short for the delayed
    // sub-category refresh, whose flag must still be set below.
    client.Frames(4);
    EXPECT_FALSE(room.m_SlotList2.ResetPending());
    EXPECT_FALSE(room.m_SlotList_R.ResetPending());
    // The sub-category list refreshes once more after 1.5 s, the first time only.
    EXPECT_TRUE(room.m_UpdateColorTabFirstTime);
    client.app->RunFor(1.6);
    EXPECT_FALSE(room.m_UpdateColorTabFirstTime);
    EXPECT_FALSE(room.m_FirstColorTabOpen);
}

}  // namespace
}  // namespace stylist::test
