#include "client/dressroom/PreviewWindow.h"

#include <memory>
#include <string>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/dressroom/PresetSlot.h"
#include "client/dressroom/SelectCharWindow.h"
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
    m_SlotList.Refilled(kScrollResetDelay);
}

void PreviewWindow::Update() {
    const engine::Time* time = GetTime();
    if (time == nullptr) return;
    m_SlotList.Tick(time->deltaTime);
}

}  // namespace stylist
