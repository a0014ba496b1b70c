// The dressing room's three pooled lists: category tabs, sub-category tabs
// and the item grid, with the check marks of the item slots.

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/SubCategoryTable.h"

namespace stylist {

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
            if (ItemTabSlot* slot = GetEmptySlot_R()) slot->SetData(cat.get());
        }
    }
    m_SlotList_R.Refilled(kScrollResetSeconds);
}

void SelectCharWindow::ClickItemTab(CategoryTable* cat) {
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTabSound);
    m_pCurCAT = cat;
    m_pCurSCA = nullptr;
    ItemTabSlot::MarkSelected(m_SlotList_R, cat);
    UpdateColorTabList();
    if (m_pCurSCA == nullptr) UpdateItemList();
}

void SelectCharWindow::UpdateColorTabList() {
    ClearList_Color();
    bool first = true;
    if (Main::m_GameTableManager != nullptr && m_pCurCAT != nullptr) {
        for (const auto& sca : Main::m_GameTableManager->m_SCA) {
            if (sca == nullptr || sca->m_isShow == 0 || sca->m_MainCatIndex != m_pCurCAT->m_CategoryIndex)
                continue;
            ItemSubTabSlot* slot = GetEmptySlot_Color();
            if (slot == nullptr) break;
            slot->SetData(sca.get());
            if (first) {
                first = false;
                slot->Click();
            }
        }
    }
    m_SlotList_Color.Refilled(kColorRefreshSeconds);
}

void SelectCharWindow::ClickSubItemTab(SubCategoryTable* sca) {
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTabSound);
    m_pCurSCA = sca;
    for (ItemSubTabSlot* slot : m_SlotList_Color)
        if (slot->m_isUse) slot->SetSelected(slot->m_pSCA == sca);
    UpdateItemList();
}

void SelectCharWindow::UpdateItemList() {
    base::LogDebug("UpdateItem");
    ClearList2();
    if (Main::m_GameTableManager != nullptr && m_pCurCAT != nullptr) {
        for (const auto& item : Main::m_GameTableManager->m_ITM) {
            if (item == nullptr || item->m_isShow == 0) continue;
            if (m_pCurSCA != nullptr && item->m_iSubCATIndex != m_pCurSCA->m_Index) continue;
            if (item->m_isBuy == 0 && item->m_iSTOIndex != 0) continue;
            if (item->Category != m_pCurCAT->m_CategoryIndex) continue;
            ItemListSlot* slot = GetEmptySlot2();
            if (slot == nullptr) break;
            item->m_pItemListSlot = slot;
            slot->SetData(item.get());
        }
    }
    m_SlotList2.Refilled(kScrollResetSeconds);
}

void SelectCharWindow::UpdateCheckMark(ItemListSlot& slot) {
    const int costumeSlot = CurSlot();
    if (slot.m_pITM == nullptr || costumeSlot < 0 || slot.m_CheckObj == nullptr) return;
    const auto index = static_cast<std::size_t>(costumeSlot);
    const bool worn = index < m_CurDeckInfo.m_CostumeIndex.size() &&
                      m_CurDeckInfo.m_CostumeIndex[index] == slot.m_pITM->index;
    slot.m_CheckObj->SetActive(worn);
    if (worn && m_LastClickItemSlot[index] == nullptr) m_LastClickItemSlot[index] = &slot;
}

}  // namespace stylist
