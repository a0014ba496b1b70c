/*
 * Runs the screen of one store: its category tabs, the items of the chosen tab and a figure in the
 * current outfit. InitGUI must run before OpenWindow, as it looks up the widgets and subscribes to
 * the outfit editor. Opening a store or pressing a tab sets m_pCurCAT and then updates the item
 * list. A pressed item goes to the editor, and its answer comes back through the subscription,
 * which redraws the figure and the item slots.
 */
#include "client/town/TownStoreWindow.h"

#include <string>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitEditor.h"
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
        // A tab without a category is ignored, without even a sound.
        if (ItemTabSlot* slot = tab.GetComponent<ItemTabSlot>(); slot != nullptr && slot->m_pCAT != nullptr) {
            if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTabSound);
            ClickItemTab(slot->m_pCAT);
        }
    });
    ops.On("ClickEmptySlot", [this] {
        if (m_isVisible) ClickItem(nullptr);
    });
}

void TownStoreWindow::InitGUI() {
    // A second run would subscribe again and overwrite the first handle, leaving a listener that
    // OnDestroy could not remove. The outfit editor must exist by the first run, since later calls
    // stop here.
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
    // The figure wears the outfit; the list's prices and marks follow it and
    // what is owned (a purchase made here shows at once).
    if (OutfitEditor* editor = Main::m_OutfitEditor) {
        m_OutfitListener = editor->Subscribe([this](const OutfitChange& change) {
            // Changes made while the store is closed can be skipped, because OpenWindow dresses
            // the figure from the editor's current outfit.
            if (!m_isVisible) return;
            if (m_CharSlot != nullptr && change.OutfitChanged() && Main::m_OutfitEditor != nullptr)
                m_CharSlot->UpdateCharCostume(Main::m_OutfitEditor->m_CurDeckInfo);
            RefreshShownSlots();
        });
    }
}

void TownStoreWindow::OnDestroy() {
    // The editor may be gone before this window, and a handle of 0 means nothing was subscribed.
    // The listener holds `this`, so an editor that outlives the window must not keep it.
    if (Main::m_OutfitEditor != nullptr && m_OutfitListener != 0)
        Main::m_OutfitEditor->Unsubscribe(m_OutfitListener);
    m_OutfitListener = 0;
}

void TownStoreWindow::OpenWindow(int store) {
    StoreTable* record =
        Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_STO_Table(store) : nullptr;
    // Tested before anything changes. A pressed building has already closed the town, so without
    // reopening it no window would be left. Past this point the table manager is known to exist,
    // since the record came from it.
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
    // Cleared first so that a store without categories does not keep the tab of the store shown
    // before; CurSlot then gives -1.
    m_pCurCAT = nullptr;
    if (!m_pSTO->m_ShowCategory.empty())
        m_pCurCAT = Main::m_GameTableManager->Find_CAT_Table(m_pSTO->m_ShowCategory.front());
    // Needs both the updated tabs and the chosen category, so it follows them.
    ItemTabSlot::MarkSelected(m_SlotList, m_pCurCAT);
    UpdateItemList();

    if (Main::m_OutfitEditor != nullptr) SetChar(Main::m_OutfitEditor->m_CurDeckInfo);
}

void TownStoreWindow::CloseWindow() {
    // From here on tab presses, take-off presses and outfit changes are ignored, as their handlers
    // test this flag.
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void TownStoreWindow::ClickTown() {
    CloseWindow();
    if (Main::m_TownWindow != nullptr) Main::m_TownWindow->OpenWindow();
}

void TownStoreWindow::SetChar(const DeckInfo& deck) {
    DeckInfo shown = DeckInfo::Default();
    // Only the costume indices are taken over, onto a default outfit; other fields of the deck,
    // such as the user name, stay behind.
    shown.SetChar(deck.m_CostumeIndex);
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(shown);
}

void TownStoreWindow::ClickItemTab(CategoryTable* cat) {
    m_pCurCAT = cat;
    ItemTabSlot::MarkSelected(m_SlotList, m_pCurCAT);
    UpdateItemList();
}

void TownStoreWindow::ClickItem(ItemTable* item) {
    // The dressing room's ownership check and try-on, in this tab's slot; the
    // editor saves the outfit and tells the figure and the lists.
    OutfitEditor* editor = Main::m_OutfitEditor;
    if (editor == nullptr) {
        base::LogWarning("town store: no outfit to dress");
        return;
    }
    // A null item comes from the take-off button. It has no list entry, so the slot alone tells
    // the editor which part is meant.
    ItemListSlot* entry = item != nullptr ? item->m_pItemListSlot : nullptr;
    editor->PressItem(item, CurSlot(), entry);
}

int TownStoreWindow::CurSlot() const {
    if (m_pCurCAT == nullptr) return -1;
    const int slot = m_pCurCAT->m_Index;
    // The category's index doubles as the outfit slot. With a count of 8, index 7 would pass and 8
    // would become -1, the same answer as for no tab.
    return slot >= 0 && slot < DeckInfo::kSlotCount ? slot : -1;
}

// Updates the slots in place, without rebuilding the list; those not in use are skipped.
void TownStoreWindow::RefreshShownSlots() {
    for (ItemListSlot* slot : m_SlotList2)
        if (slot->m_isUse) slot->UpdateSelf();
}

// Both lists tick even while the window is closed; without a clock they get a step of 0.
void TownStoreWindow::Update() {
    const engine::Time* time = GetTime();
    const float dt = time != nullptr ? time->deltaTime : 0.0f;
    m_SlotList.Tick(dt);
    m_SlotList2.Tick(dt);
}

}  // namespace stylist
