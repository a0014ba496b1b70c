/*
 * Shows one tutorial picture in a panel that can be closed. InitGUI finds the widgets and ties the
 * close button to the CloseWindow op registered in BindOps. OpenWindow picks the picture on each
 * opening, so a language changed in between takes effect the next time.
 */
#include "client/tutorial/TutorialWindow.h"

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace stylist {

void TutorialWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
}

void TutorialWindow::InitGUI() {
    // Keeps the lookups and the button wiring to a single run.
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    m_TutorialSprite = GUI_IDManager::FindInID<engine::Sprite>(kTutorialSpriteId);
}

void TutorialWindow::OpenWindow() {
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : -1;
    if (m_TutorialSprite != nullptr) {
        // Only these two languages set a picture; with another index the sprite keeps the name it
        // already had.
        if (language == UserData::kKorean) m_TutorialSprite->SetSpriteName(kTutorialKor);
        if (language == UserData::kEnglish) m_TutorialSprite->SetSpriteName(kTutorialEng);
    }
    // Activated after the sprite name is set, so the panel appears with the right picture.
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void TutorialWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

}  // namespace stylist
