#include "client/dressroom/PreviewWindow.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/PresetSlot.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "tables/GameTableManager.h"
#include "tables/PresetTable.h"

namespace stylist {

void PreviewWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
}

void PreviewWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    m_SlotList.Bind({kScrollViewId, kGridId, kSlotPrefabId}, "preview");
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    // The rows' prices and check marks follow the outfit and what is owned.
    // The window covers only the lower part of the screen: the heroine above
    // shows every try-on.
    if (OutfitEditor* editor = Main::m_OutfitEditor) {
        m_OutfitListener = editor->Subscribe([this](const OutfitChange&) {
            if (m_isVisible) RefreshShownSlots();
        });
    }
}

void PreviewWindow::OnDestroy() {
    if (Main::m_OutfitEditor != nullptr && m_OutfitListener != 0)
        Main::m_OutfitEditor->Unsubscribe(m_OutfitListener);
    m_OutfitListener = 0;
}

void PreviewWindow::RefreshShownSlots() {
    for (PresetSlot* row : m_SlotList) {
        if (!row->m_isUse) continue;
        for (ItemListSlot* slot : row->m_ItemListSlot)
            if (slot->node().ActiveSelf()) slot->UpdateSelf();
    }
}

void PreviewWindow::OpenWindow() {
    OutfitEditor* editor = Main::m_OutfitEditor;
    m_pLastCAT = editor != nullptr ? editor->m_pCurCAT : nullptr;
    m_CurSelectedItemSlot = nullptr;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    UpdateItemList();
}

void PreviewWindow::CloseWindow() {
    // A press here dresses the item's own slot and leaves the room's tabs as
    // they were, so the room's list needs only its marks refreshed, which
    // the outfit's change already did.
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void PreviewWindow::ClearList() {
    m_SlotList.Clear();
}

PresetSlot* PreviewWindow::GetEmptySlot() {
    return m_SlotList.Get();
}

void PreviewWindow::UpdateItemList() {
    ClearList();
    if (Main::m_GameTableManager != nullptr) {
        const auto& presets = Main::m_GameTableManager->m_PRS;
        for (std::size_t p = 0; p < presets.size(); ++p) {
            if (presets[p] == nullptr) continue;
            PresetSlot* slot = GetEmptySlot();
            if (slot == nullptr) break;
            slot->node().SetName(std::to_string(p));
            slot->SetData(presets[p].get());
        }
    }
    m_SlotList.Refilled(kScrollResetDelay);
}

void PreviewWindow::Update() {
    const engine::Time* time = GetTime();
    if (time == nullptr) return;
    m_SlotList.Tick(time->deltaTime);
}

}  // namespace stylist
