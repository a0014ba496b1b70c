// The dressing room's three pooled lists: category tabs, sub-category tabs
// and the item grid, with the check marks of the item slots.

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/SubCategoryTable.h"

namespace stylist {

// Turns the game tables into tabs and item slots drawn from pools. A choice runs downwards:
// picking a category stores it in the OutfitEditor and rebuilds the sub-tabs, the first sub-tab is
// then selected, and that selection refills the item grid. The lists below a choice read the
// current tabs back from the editor, so the editor must be set before they are rebuilt. A refill
// keeps one order: clear the pool, take and fill slots, then call Refilled.
void SelectCharWindow::ClearList_R() {
    m_SlotList_R.Clear();
}

ItemTabSlot* SelectCharWindow::GetEmptySlot_R() {
    return m_SlotList_R.Get();
}

void SelectCharWindow::ClearList_Color() {
    m_SlotList_Color.Clear();
}

ItemSubTabSlot* SelectCharWindow::GetEmptySlot_Color() {
    return m_SlotList_Color.Get();
}

void SelectCharWindow::ClearList2() {
    m_SlotList2.Clear();
}

ItemListSlot* SelectCharWindow::GetEmptySlot2() {
    return m_SlotList2.Get();
}

void SelectCharWindow::UpdateItemTabList_R() {
    ClearList_R();
    if (Main::m_GameTableManager != nullptr) {
        for (const auto& cat : Main::m_GameTableManager->m_CAT) {
            if (cat == nullptr || cat->m_isShow == 0) continue;
            if (ItemTabSlot* slot = GetEmptySlot_R()) {
                slot->SetData(cat.get());
                slot->UpdateLock();
            }
        }
    }
    m_SlotList_R.Refilled(kScrollResetSeconds);
}

void SelectCharWindow::ClickItemTab(CategoryTable* cat, bool chosen) {
    OutfitEditor* editor = Main::m_OutfitEditor;
    if (editor == nullptr) return;
    // Only a player's press sounds: opening the room selects its first tab too.
    if (chosen) {
        m_TabChosen = true;
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTabSound);
    }
    // Must come before UpdateColorTabList, which takes the category from the editor and not from
    // this argument.
    editor->SetCategory(cat);
    ItemTabSlot::MarkSelected(m_SlotList_R, cat);
    UpdateColorTabList();
    // With a sub-tab selected, ClickSubItemTab has already filled the grid. A category without
    // visible sub-tabs gets no such call, so its items are listed from here.
    if (editor->m_pCurSCA == nullptr) UpdateItemList();
}

void SelectCharWindow::UpdateColorTabList() {
    ClearList_Color();
    bool first = true;
    const CategoryTable* cat = Main::m_OutfitEditor != nullptr ? Main::m_OutfitEditor->m_pCurCAT : nullptr;
    if (Main::m_GameTableManager != nullptr && cat != nullptr) {
        for (const auto& sca : Main::m_GameTableManager->m_SCA) {
            if (sca == nullptr || sca->m_isShow == 0 || sca->m_MainCatIndex != cat->m_CategoryIndex) continue;
            ItemSubTabSlot* slot = GetEmptySlot_Color();
            if (slot == nullptr) break;
            slot->SetData(sca.get());
            // Only the first visible sub-tab is selected, once its slot holds data so the marking
            // loop can match it. With sub-tabs A, B and C the grid is filled once, for A. The call
            // leaves chosen false, so it neither sounds nor counts as the player's pick.
            if (first) {
                first = false;
                ClickSubItemTab(sca.get());
            }
        }
    }
    m_SlotList_Color.Refilled(kColorRefreshSeconds);
}

void SelectCharWindow::ClickSubItemTab(SubCategoryTable* sca, bool chosen) {
    if (Main::m_OutfitEditor == nullptr) return;
    if (chosen) {
        m_TabChosen = true;
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTabSound);
    }
    Main::m_OutfitEditor->SetSubCategory(sca);
    for (ItemSubTabSlot* slot : m_SlotList_Color)
        if (slot->m_isUse) slot->SetSelected(slot->m_pSCA == sca);
    UpdateItemList();
}

std::vector<ItemTable*> SelectCharWindow::ItemsToList() const {
    std::vector<ItemTable*> items;
    const OutfitEditor* editor = Main::m_OutfitEditor;
    const CategoryTable* cat = editor != nullptr ? editor->m_pCurCAT : nullptr;
    const SubCategoryTable* sca = editor != nullptr ? editor->m_pCurSCA : nullptr;
    if (Main::m_GameTableManager == nullptr || cat == nullptr) return items;
    for (const auto& item : Main::m_GameTableManager->m_ITM) {
        if (item == nullptr || item->m_isShow == 0) continue;
        // No current sub-category means no filter: the whole category is listed.
        if (sca != nullptr && item->m_iSubCATIndex != sca->m_Index) continue;
        // An unowned item with a store index stays out of the grid. With m_iSTOIndex 3 it is
        // skipped while m_isBuy is 0 and listed once that is 1; with index 0 it is listed either
        // way.
        if (item->m_isBuy == 0 && item->m_iSTOIndex != 0) continue;
        if (item->Category != cat->m_CategoryIndex) continue;
        items.push_back(item.get());
    }
    return items;
}

void SelectCharWindow::UpdateItemList() {
    base::LogDebug("UpdateItem");
    ClearList2();
    for (ItemTable* item : ItemsToList()) {
        ItemListSlot* slot = GetEmptySlot2();
        if (slot == nullptr) break;
        item->m_pItemListSlot = slot;
        slot->m_isOutfitEntry = true;
        slot->SetData(item);
    }
    m_SlotList2.Refilled(kScrollResetSeconds);
}

// Compares item pointers in slot order, so a different order also counts as stale. If the grid
// shows A and C and B becomes owned between them, ItemsToList gives A, B, C and the result is
// false.
bool SelectCharWindow::ListIsCurrent() const {
    std::vector<ItemTable*> shown;
    for (const ItemListSlot* slot : m_SlotList2)
        if (slot->m_isUse) shown.push_back(slot->m_pITM);
    return shown == ItemsToList();
}

// Updates slots in place and never changes which items are listed; ListIsCurrent tells whether a
// refill is needed for that.
void SelectCharWindow::RefreshShownSlots() {
    for (ItemListSlot* slot : m_SlotList2)
        if (slot->m_isUse) slot->UpdateSelf();
    for (ItemTabSlot* tab : m_SlotList_R)
        if (tab->m_isUse) tab->UpdateLock();
}

}  // namespace stylist
