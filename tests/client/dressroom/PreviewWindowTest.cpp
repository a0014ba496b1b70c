// The preset preview over the real scene: rows per preset, item slots shown
// per preset item, pooled rows, and a press trying the item on in its own
// category with the dressing room's tab restored on closing.

#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/PresetSlot.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

// Checks the preview window as a view over the preset table that borrows the dressing room's
// editor. Opening it binds one pooled row to each preset in table order and remembers the current
// tab; pressing an item slot dresses the shared outfit. The room is opened first in SetUp, since
// the editor's current tab has to exist before the preview can save it. A fatal failure in SetUp
// keeps gtest from running the test body, so the tests use the window pointers without checking
// them again.
class PreviewWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<test::TestClient>(data);
        ASSERT_TRUE(client->Build());
        client->app->RunFrames(1);
        room = Main::m_SelectCharWindow;
        preview = Main::m_PreviewWindow;
        ASSERT_NE(room, nullptr);
        ASSERT_NE(preview, nullptr);
        room->OpenWindow();
        client->app->RunFrames(1);
    }

    // A row keeps its full set of slots whatever its preset holds, so the list's size says nothing
    // about the items on show; only the active flags do.
    int ShownSlots(const PresetSlot& row) const {
        int shown = 0;
        for (const ItemListSlot* slot : row.m_ItemListSlot) shown += slot->node().ActiveSelf() ? 1 : 0;
        return shown;
    }

    // Declared before the client, so it is destroyed after it and the folder outlasts everything
    // that uses it.
    test::TempFolder data;
    std::unique_ptr<test::TestClient> client;
    SelectCharWindow* room = nullptr;
    PreviewWindow* preview = nullptr;
};

TEST_F(PreviewWindowTest, OpeningFillsOneRowPerPresetAndReopeningReusesThem) {
    // A reference to the live table, so the preset added further down also counts in
    // presets.size().
    const auto& presets = Main::m_GameTableManager->m_PRS;
    ASSERT_FALSE(presets.empty());
    preview->OpenWindow();
    EXPECT_TRUE(preview->m_isVisible);
    EXPECT_TRUE(preview->m_MainPanel->ActiveSelf());
    ASSERT_EQ(preview->m_SlotList.size(), presets.size());
    for (std::size_t p = 0; p < presets.size(); ++p) {
        const PresetSlot& row = *preview->m_SlotList[p];
        EXPECT_EQ(row.m_pPRS, presets[p].get());
        EXPECT_EQ(row.node().Name(), std::to_string(p));
        ASSERT_EQ(row.m_ItemListSlot.size(), static_cast<std::size_t>(PresetSlot::kDefaultItemSlots));
        // A row shows at most 9 items: a preset listing 12 is expected to fill 9 slots, one
        // listing 4 to fill 4.
        const int items = static_cast<int>(std::min<std::size_t>(presets[p]->PreviewItmIndexes.size(), 9));
        EXPECT_EQ(ShownSlots(row), items) << "preset " << presets[p]->index;
        for (int i = 0; i < items; ++i)
            EXPECT_EQ(row.m_ItemListSlot[static_cast<std::size_t>(i)]->m_pITM->index,
                      presets[p]->PreviewItmIndexes[static_cast<std::size_t>(i)]);
    }

    // A preset of three items, one of which no record carries.
    auto odd = std::make_unique<PresetTable>();
    odd->index = 99;
    odd->PreviewItmIndexes = {250, 987654, 50};
    Main::m_GameTableManager->m_PRS.push_back(std::move(odd));
    // Rows are bound on opening, so the window has to close and open again before the new preset
    // gets one.
    preview->CloseWindow();
    preview->OpenWindow();
    ASSERT_EQ(preview->m_SlotList.size(), presets.size());
    // Rows follow table order, which puts the added preset last. Its unknown item leaves a gap:
    // slot 1 is hidden and 50 stays in slot 2 instead of moving up, making two shown.
    const PresetSlot& row = *preview->m_SlotList.back();
    EXPECT_TRUE(row.m_ItemListSlot[0]->node().ActiveSelf());
    EXPECT_FALSE(row.m_ItemListSlot[1]->node().ActiveSelf());
    EXPECT_TRUE(row.m_ItemListSlot[2]->node().ActiveSelf());
    EXPECT_EQ(ShownSlots(row), 2);
    EXPECT_FALSE(preview->m_SlotList.Template()->ActiveSelf()) << "the template stays hidden";
}

TEST_F(PreviewWindowTest, PressTriesTheItemOnInItsOwnCategoryAndClosingRestoresTheTab) {
    CategoryTable* before = Main::m_OutfitEditor->m_pCurCAT;
    ASSERT_NE(before, nullptr);
    preview->OpenWindow();
    EXPECT_EQ(preview->m_pLastCAT, before);
    // The first item of the first preset whose category is not the current tab.
    ItemListSlot* pressed = nullptr;
    // An item of the current tab's category would prove nothing here, because its slot and the
    // tab's slot would be the same.
    for (ItemListSlot* slot : preview->m_SlotList[0]->m_ItemListSlot) {
        if (slot->node().ActiveSelf() && slot->m_pITM->Category != before->m_Index) {
            pressed = slot;
            break;
        }
    }
    ASSERT_NE(pressed, nullptr);
    ItemTable& item = *pressed->m_pITM;
    // Marks the table's record as owned before the press, so that the press is a plain try-on.
    item.m_isBuy = 1;
    pressed->ClickBtn();
    EXPECT_EQ(Main::m_OutfitEditor->m_pCurCAT, before) << "the item dresses its own slot; the tab stays";
    // An item's category number is also its index in the outfit, which is how the press finds the
    // slot without changing tabs.
    EXPECT_EQ(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(item.Category)],
              item.index);
    EXPECT_EQ(preview->m_CurSelectedItemSlot, pressed);
    EXPECT_TRUE(pressed->m_CheckObj->ActiveSelf());

    preview->CloseWindow();
    EXPECT_FALSE(preview->m_isVisible);
    EXPECT_FALSE(preview->m_MainPanel->ActiveSelf());
    EXPECT_EQ(Main::m_OutfitEditor->m_pCurCAT, before);
}

}  // namespace
}  // namespace stylist
