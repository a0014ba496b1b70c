#include "client/dressroom/PreviewWindow.h"

#include <memory>
#include <string>

#include "client/app/GUI_IDManager.h"
#include "client/app/ListScrollReset.h"
#include "client/app/Main.h"
#include "tables/GameTableManager.h"
#include "tables/PresetTable.h"
#include "client/dressroom/PresetSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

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
    m_UIScrollViewPanel = GUI_IDManager::FindInID<engine::Panel>(kScrollViewId);
    m_UIScrollView = GUI_IDManager::FindInID<engine::ScrollView>(kScrollViewId);
    m_Grid = GUI_IDManager::FindInID<engine::Grid>(kGridId);
    m_SlotPrefab = GUI_IDManager::FindInID<engine::Node>(kSlotPrefabId);
    if (m_SlotPrefab != nullptr) m_SlotPrefab->SetActive(false);
    m_SlotList.Bind(m_SlotPrefab, m_Grid, "preview");
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
}

void PreviewWindow::OpenWindow() {
    SelectCharWindow* room = Main::m_SelectCharWindow;
    m_pLastCAT = room != nullptr ? room->m_pCurCAT : nullptr;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    UpdateItemList();
}

void PreviewWindow::CloseWindow() {
    if (SelectCharWindow* room = Main::m_SelectCharWindow) room->m_pCurCAT = m_pLastCAT;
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
    if (m_Grid != nullptr) m_Grid->Reposition();
    m_UpdateInvenLefeTime = kScrollResetDelay;
}

void PreviewWindow::Update() {
    const engine::Time* time = GetTime();
    if (time == nullptr) return;
    TickScrollReset(m_UpdateInvenLefeTime, time->deltaTime, m_UIScrollView);
}

}  // namespace stylist
