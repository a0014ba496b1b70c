// The town store's two pooled lists: the store's category tabs and the items
// of its assortment in the current category.

#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/town/TownStoreWindow.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/StoreTable.h"

namespace stylist {

// Tabs are deselected while still in the list. Once Clear has run, MarkSelected would no longer
// find them there.
void TownStoreWindow::ClearList() {
    // A freed tab must not stay selected when it is reused for another category.
    ItemTabSlot::MarkSelected(m_SlotList, nullptr);
    m_SlotList.Clear();
}

ItemTabSlot* TownStoreWindow::GetEmptySlot() {
    return m_SlotList.Get();
}

void TownStoreWindow::ClearList2() {
    m_SlotList2.Clear();
}

ItemListSlot* TownStoreWindow::GetEmptySlot2() {
    return m_SlotList2.Get();
}

// Rebuilds the tabs in the order of the store's m_ShowCategory, skipping ids without a table and
// hidden categories. With no store, the list simply ends up empty.
void TownStoreWindow::UpdateItemTabList() {
    ClearList();
    if (m_pSTO != nullptr && Main::m_GameTableManager != nullptr) {
        for (int id : m_pSTO->m_ShowCategory) {
            CategoryTable* cat = Main::m_GameTableManager->Find_CAT_Table(id);
            if (cat == nullptr || cat->m_isShow == 0) continue;
            ItemTabSlot* slot = GetEmptySlot();
            if (slot == nullptr) break;
            slot->SetData(cat);
        }
    }
    // Runs on each path, also for an empty list, so every Clear is matched by a Refilled.
    m_SlotList.Refilled(kTabScrollResetSeconds);
}

void TownStoreWindow::UpdateItemList() {
    ClearList2();
    if (m_pSTO != nullptr && m_pCurCAT != nullptr && Main::m_GameTableManager != nullptr) {
        for (const auto& item : Main::m_GameTableManager->m_ITM) {
            if (item == nullptr || item->m_isShow == 0) continue;
            if (item->m_iSTOIndex != m_pSTO->m_Index) continue;
            // An item not bought is left out from buy type 100 upwards: with m_isBuy 0, type 100
            // is skipped and type 99 is listed. A non-zero m_isBuy passes with either type.
            if (item->m_isBuy == 0 && item->m_BuyType >= kOwnedBuyTypeFrom) continue;
            if (item->Category != m_pCurCAT->m_CategoryIndex) continue;
            ItemListSlot* slot = GetEmptySlot2();
            if (slot == nullptr) break;
            // Links the item back to the slot that now shows it. This and the outfit flag are set
            // first, so both are in place when SetData fills the slot.
            item->m_pItemListSlot = slot;
            slot->m_isOutfitEntry = true;
            slot->SetData(item.get());
        }
    }
    m_SlotList2.Refilled(kItemScrollResetSeconds);
}

}  // namespace stylist
