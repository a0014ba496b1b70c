// The dressing room's three pooled lists: category tabs, sub-category tabs
// and the item grid, with the check marks of the item slots.

#include "client/app/Main.h"
#include "client/data/CategoryTable.h"
#include "client/data/GameTableManager.h"
#include "client/data/ItemTable.h"
#include "client/data/SubCategoryTable.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"

namespace stylist {
namespace {

template <class Slot>
void ClearPool(std::vector<Slot*>& pool) {
    for (Slot* slot : pool) {
        if (!slot->m_isUse) continue;
        slot->m_isUse = false;
        slot->node().SetActive(false);
    }
}

// The first free slot, else a new copy of the template under the grid. Pools
// only grow: slots are hidden and reused, never destroyed.
template <class Slot>
Slot* TakeFromPool(std::vector<Slot*>& pool, engine::Node* prefab, engine::Grid* grid) {
    for (Slot* slot : pool) {
        if (slot->m_isUse) continue;
        slot->m_isUse = true;
        slot->node().SetActive(true);
        return slot;
    }
    if (prefab == nullptr || grid == nullptr) return nullptr;
    std::unique_ptr<engine::Node> copy = prefab->Clone();
    // A copy must not clip on its own inside the list's clipping panel.
    if (auto* panel = copy->GetComponent<engine::Panel>()) panel->m_Clipping = false;
    engine::Node& adopted = grid->node().AdoptChild(std::move(copy));
    Slot* slot = adopted.GetComponent<Slot>();
    if (slot == nullptr) {
        engine::LogError("dressing room: the list template carries no ", Slot::kTypeName);
        adopted.Destroy();
        return nullptr;
    }
    slot->m_isUse = true;
    adopted.SetActive(true);
    pool.push_back(slot);
    return slot;
}

}  // namespace

void SelectCharWindow::ClearList_R() {
    ClearPool(m_SlotList_R);
}

ItemTabSlot* SelectCharWindow::GetEmptySlot_R() {
    return TakeFromPool(m_SlotList_R, m_SlotPrefab_R, m_Grid_R);
}

void SelectCharWindow::ClearList_Color() {
    ClearPool(m_SlotList_Color);
}

ItemSubTabSlot* SelectCharWindow::GetEmptySlot_Color() {
    return TakeFromPool(m_SlotList_Color, m_SlotPrefab_Color, m_Grid_Color);
}

void SelectCharWindow::ClearList2() {
    ClearPool(m_SlotList2);
}

ItemListSlot* SelectCharWindow::GetEmptySlot2() {
    return TakeFromPool(m_SlotList2, m_SlotPrefab2, m_Grid2);
}

void SelectCharWindow::UpdateItemTabList_R() {
    ClearList_R();
    if (Main::m_GameTableManager != nullptr) {
        for (const auto& cat : Main::m_GameTableManager->m_CAT) {
            if (cat == nullptr || cat->m_isShow == 0) continue;
            if (ItemTabSlot* slot = GetEmptySlot_R()) slot->SetData(cat.get());
        }
    }
    if (m_Grid_R != nullptr) m_Grid_R->Reposition();
    m_UpdateInvenLefeTime_R = kScrollResetSeconds;
}

void SelectCharWindow::ClickItemTab(CategoryTable* cat) {
    m_pCurCAT = cat;
    m_pCurSCA = nullptr;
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
    if (m_Grid_Color != nullptr) m_Grid_Color->Reposition();
    m_UpdateInvenLefeTime_Color = kColorRefreshSeconds;
}

void SelectCharWindow::ClickSubItemTab(SubCategoryTable* sca) {
    m_pCurSCA = sca;
    UpdateItemList();
}

void SelectCharWindow::UpdateItemList() {
    engine::LogDebug("UpdateItem");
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
    if (m_Grid2 != nullptr) m_Grid2->Reposition();
    m_UpdateInvenLefeTime2 = kScrollResetSeconds;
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
