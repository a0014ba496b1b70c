#include "client/town/TownStoreWindow.h"

#include <string>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/UserData.h"
#include "client/town/TownWindow.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/StoreTable.h"

namespace stylist {

void TownStoreWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickTown", [this] { ClickTown(); });
    // The shared tab and take-off button reach the store by name; both also
    // serve the dressing room, so only an open store takes the press.
    ops.On("ClickItemTab", [this](engine::Node& tab) {
        if (!m_isVisible) return;
        if (ItemTabSlot* slot = tab.GetComponent<ItemTabSlot>(); slot != nullptr && slot->m_pCAT != nullptr)
            ClickItemTab(slot->m_pCAT);
    });
    ops.On("ClickEmptySlot", [this] {
        if (m_isVisible) ClickItem(nullptr);
    });
}

void TownStoreWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_SlotList.Bind({kTabScrollId, kTabGridId, kTabPrefabId}, "town store tabs");
    m_SlotList2.Bind({kItemScrollId, kItemGridId, kItemPrefabId}, "town store items");
    m_CharSlot = M::FindInID<CharSlot>(kCharSlotId);
    m_StoreBg = M::FindInID<engine::Sprite>(kStoreBgId);
    m_TitleLabel = M::FindInID<engine::Label>(kTitleLabelId);
    m_RubyLabel = M::FindInID<engine::Label>(kRubyLabelId);
    M::SetButtonEvent(kBackBtnId, this, "ClickTown");

    for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot)
        m_iDefaultIndex[static_cast<std::size_t>(slot)] = DeckInfo::DefaultFor(slot);

    if (Main::m_UserData != nullptr) Main::m_UserData->m_TownStoreRubyLabel = m_RubyLabel;
    ItemListSlot::s_UpdateCheckMark = [this](ItemListSlot& slot) {
        if (m_isVisible && IsMine(slot)) UpdateCheckMark(slot);
    };
    ItemListSlot::s_OnClickBtn = [this](ItemListSlot& slot) {
        if (m_isVisible && IsMine(slot)) ClickItem(slot.m_pITM);
    };
}

void TownStoreWindow::OnDestroy() {
    // The item entry's seams are process-wide; a later scene must not reach this window.
    ItemListSlot::s_UpdateCheckMark = nullptr;
    ItemListSlot::s_OnClickBtn = nullptr;
}

void TownStoreWindow::OpenWindow(int store) {
    StoreTable* record =
        Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_STO_Table(store) : nullptr;
    if (record == nullptr) {
        base::LogWarning("town store: no store ", store, "; back to the town");
        if (Main::m_TownWindow != nullptr) Main::m_TownWindow->OpenWindow();
        return;
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    m_pSTO = record;

    if (m_StoreBg != nullptr) m_StoreBg->SetSpriteName(engine::Format(kStoreBgFormat, m_pSTO->m_Index));
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : 0;
    if (m_TitleLabel != nullptr)
        m_TitleLabel->SetText(m_pSTO->m_StoreName[language == UserData::kEnglish ? 1 : 0]);

    UpdateItemTabList();
    m_pCurCAT = nullptr;
    if (!m_pSTO->m_ShowCategory.empty())
        m_pCurCAT = Main::m_GameTableManager->Find_CAT_Table(m_pSTO->m_ShowCategory.front());
    ItemTabSlot::MarkSelected(m_SlotList, m_pCurCAT);
    UpdateItemList();

    DeckInfo outfit;
    if (Main::m_SelectCharWindow != nullptr)
        outfit.m_CostumeIndex = Main::m_SelectCharWindow->m_CurDeckInfo.m_CostumeIndex;
    SetChar(outfit);
}

void TownStoreWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    // A press here also marks the entry in the dressing room's memory of the
    // last pressed entry; the room must not hide a check mark of this list.
    if (SelectCharWindow* room = Main::m_SelectCharWindow) {
        for (ItemListSlot*& last : room->m_LastClickItemSlot)
            if (last != nullptr && IsMine(*last)) last = nullptr;
    }
}

void TownStoreWindow::ClickTown() {
    CloseWindow();
    if (Main::m_TownWindow != nullptr) Main::m_TownWindow->OpenWindow();
}

void TownStoreWindow::SetChar(const DeckInfo& deck) {
    m_CurDeckInfo.SetChar(deck.m_CostumeIndex);
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_CurDeckInfo);
}

void TownStoreWindow::ClickItemTab(CategoryTable* cat) {
    m_pCurCAT = cat;
    ItemTabSlot::MarkSelected(m_SlotList, m_pCurCAT);
    UpdateItemList();
}

void TownStoreWindow::ClickItem(ItemTable* item) {
    const int slot = CurSlot();
    if (slot >= 0) {
        ItemListSlot* last = m_LastClickItemSlot[static_cast<std::size_t>(slot)];
        if (last != nullptr && last->m_CheckObj != nullptr) last->m_CheckObj->SetActive(false);
    }
    SelectCharWindow* room = Main::m_SelectCharWindow;
    if (item != nullptr && item->m_isBuy == 0) {
        // The dressing room's ownership check, except that a video item only
        // becomes the pending purchase here: the store offers no video.
        if (item->m_BuyType == ItemListSlot::kBuyVideo) {
            if (room != nullptr) room->m_pBuyItemTable = item;
            return;
        }
        if (room == nullptr) {
            base::LogWarning("town store: no dressing room to buy item ", item->index, " through");
            return;
        }
        if (!room->CheckBuyState(*item)) return;
    }
    if (slot < 0) {
        base::LogDebug("town store: no current category to dress");
        return;
    }
    if (item != nullptr) {
        m_CurDeckInfo.TryOn(slot, item->index);
    } else {
        m_CurDeckInfo.TakeOff(slot);
    }
    const auto index = static_cast<std::size_t>(slot);
    const int value = m_CurDeckInfo.m_CostumeIndex[index];
    if (m_CharSlot != nullptr) m_CharSlot->UpdateCharCostume(m_CurDeckInfo);
    if (room != nullptr) {
        room->m_CurDeckInfo.EnsureSlots();
        room->m_CurDeckInfo.m_CostumeIndex[index] = value;
        room->SaveCurCostumeState();
    }
    if (item == nullptr) return;
    ItemListSlot* entry = item->m_pItemListSlot;
    if (entry == nullptr || entry->m_pITM != item || !IsMine(*entry)) return;
    if (value == item->index) m_LastClickItemSlot[index] = entry;
    entry->UpdateSelf();
}

int TownStoreWindow::CurSlot() const {
    if (m_pCurCAT == nullptr) return -1;
    const int slot = m_pCurCAT->m_Index;
    return slot >= 0 && slot < DeckInfo::kSlotCount ? slot : -1;
}

bool TownStoreWindow::IsMine(const ItemListSlot& slot) const {
    for (const ItemListSlot* mine : m_SlotList2)
        if (mine == &slot) return true;
    return false;
}

void TownStoreWindow::UpdateCheckMark(ItemListSlot& slot) {
    const int costumeSlot = CurSlot();
    if (slot.m_pITM == nullptr || costumeSlot < 0 || slot.m_CheckObj == nullptr) return;
    const auto index = static_cast<std::size_t>(costumeSlot);
    const bool worn = index < m_CurDeckInfo.m_CostumeIndex.size() &&
                      m_CurDeckInfo.m_CostumeIndex[index] == slot.m_pITM->index;
    slot.m_CheckObj->SetActive(worn);
    if (worn && m_LastClickItemSlot[index] == nullptr) m_LastClickItemSlot[index] = &slot;
}

void TownStoreWindow::Update() {
    const engine::Time* time = GetTime();
    const float dt = time != nullptr ? time->deltaTime : 0.0f;
    m_SlotList.Tick(dt);
    m_SlotList2.Tick(dt);
}

}  // namespace stylist
