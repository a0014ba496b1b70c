/*
 * Shows and hides the town screen and switches the music with it. BindOps exposes the methods by
 * name, and the back button reaches ClickTown through that name. InitGUI has to run before the
 * panel can be shown, since the other methods skip widgets that were not found. Leaving through
 * ClickTown hides the town, changes the music and then opens the character selection.
 */
#include "client/town/TownWindow.h"

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/town/LobbyCharManager.h"
#include "engine/core/Node.h"

namespace stylist {

void TownWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickTown", [this] { ClickTown(); });
}

void TownWindow::InitGUI() {
    // The widgets are looked up and the button is wired once; later calls return here.
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_Contest1Dress = M::FindInID<ContestSlot>(kContest1DressId);
    M::SetButtonEvent(kBackBtnId, this, "ClickTown");
}

void TownWindow::OpenWindow() {
    if (m_isFirstOpen) {
        // The leader changes slowly; once a run is enough. The ranking answer
        // fills the first-place display itself.
        m_isFirstOpen = false;
        if (Main::m_ContestRankingWindow != nullptr) Main::m_ContestRankingWindow->RequestRanking();
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kTownMusic);
    // Sent on every opening, not just the first, so coming back to the town enters stage 0 again.
    if (Main::m_LobbyCharManager != nullptr) Main::m_LobbyCharManager->SetLobbyStage(0);
}

void TownWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void TownWindow::ClickTown() {
    // The town is hidden before the next window opens, so the two panels are not both active.
    CloseWindow();
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(Stage::kTitleMusic);
    if (Main::m_SelectCharWindow != nullptr) Main::m_SelectCharWindow->OpenWindow();
}

}  // namespace stylist
