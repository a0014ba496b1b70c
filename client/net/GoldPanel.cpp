/*
 * Binds the currency panel's widgets, shows or hides the panel, and derives the point total from
 * the item table. The widget pointers stay null until InitGUI has run, and each use checks for
 * that. The sign-in answer calls UpdateBuyState, which flags the free items and then goes on to
 * UpdatePoint.
 */
#include "client/net/GoldPanel.h"

#include <string>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "tables/GameTableManager.h"
#include "client/net/UserData.h"
#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {

void GoldPanel::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
}

void GoldPanel::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    m_NickNameLabel = GUI_IDManager::FindInID<engine::Label>(kNickNameLabelId);
    m_JewelLabel = GUI_IDManager::FindInID<engine::Label>(kJewelLabelId);
    m_PointLabel = GUI_IDManager::FindInID<engine::Label>(kPointLabelId);
}

void GoldPanel::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void GoldPanel::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

// Sets flags but never clears one. With buy types 0, 50 and 100, the first and last become owned,
// while 50 keeps the flag it had.
void GoldPanel::UpdateBuyState() {
    if (Main::m_GameTableManager == nullptr) {
        base::LogDebug("GoldPanel: no item table to mark owned items in");
    } else {
        for (const auto& item : Main::m_GameTableManager->m_ITM) {
            if (item == nullptr) continue;  // an empty slot
            if (item->m_BuyType == 0 || item->m_BuyType >= kFreeBuyTypeFrom) item->m_isBuy = 1;
        }
    }
    UpdatePoint();
}

// Recounts from zero, so repeated calls cannot count an item twice. Without an item table the
// total is 0, and that 0 is stored in the user data too.
void GoldPanel::UpdatePoint() {
    std::int64_t total = 0;
    if (Main::m_GameTableManager != nullptr) {
        for (const auto& item : Main::m_GameTableManager->m_ITM) {
            if (item != nullptr && item->m_isBuy == 1) total += item->m_iPoint;
        }
    }
    if (Main::m_UserData != nullptr) Main::m_UserData->m_Point = total;
    if (m_PointLabel != nullptr) m_PointLabel->SetText(std::to_string(total));
}

// Changes the label alone; m_Point keeps its value, and the next UpdatePoint overwrites the text.
void GoldPanel::SetPoint(std::int64_t _iPoint) {
    if (m_PointLabel != nullptr) m_PointLabel->SetText(std::to_string(_iPoint));
}

}  // namespace stylist
