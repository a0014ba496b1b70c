/*
 * Queues messages and shows them one at a time in a single box. Add_Message appends to the queue,
 * and Update moves the front entry into m_CurWindowInfo once no box is showing. ShowMessage then
 * fills the box, picks its buttons and plays a sound. ClickYes acts on the current message's kind
 * and closes the box, while ClickNo just closes it; either way isShow is cleared, which lets
 * Update take the next entry.
 */
#include "client/app/MessageBoxManager.h"

#include "base/Log.h"
#include "client/app/ClientSettings.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/ItemListSlot.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

// Switches the widget's whole node; a widget that was not found, or has no node, is skipped.
void ShowNode(engine::Component* widget, bool shown) {
    if (widget != nullptr && widget->HasNode()) widget->node().SetActive(shown);
}

}  // namespace

void MessageBoxManager::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("ClickYes", [this] { ClickYes(); });
    ops.On("ClickNo", [this] { ClickNo(); });
    ops.On("MsgAddExitGame", [this] { MsgAddExitGame(); });
}

void MessageBoxManager::InitGUI() {
    // Later calls return here, so the widgets are looked up and the buttons bound once.
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    m_Exp = GUI_IDManager::FindInID<engine::Label>(kExpId);
    m_YesBtn = GUI_IDManager::FindInID<engine::Button>(kYesBtnId);
    m_NoBtn = GUI_IDManager::FindInID<engine::Button>(kNoBtnId);
    m_OKBtn = GUI_IDManager::FindInID<engine::Button>(kOKBtnId);
    m_ItemSlot = GUI_IDManager::FindInID<ItemListSlot>(kItemSlotId);
    GUI_IDManager::SetButtonEvent(kYesBtnId, this, "ClickYes");
    GUI_IDManager::SetButtonEvent(kNoBtnId, this, "ClickNo");
    // OK shares Yes's handler, so a one-button message also runs the action of its kind.
    GUI_IDManager::SetButtonEvent(kOKBtnId, this, "ClickYes");
}

// Nothing is shown yet: even with an empty queue the box opens in a later Update. An index of -1
// means no item picture.
void MessageBoxManager::Add_Message(GameMessageType _WindowType, std::string _Exp, int _ShowItemIndex) {
    m_YesNoWindows.push_back({_WindowType, std::move(_Exp), _ShowItemIndex});
}

void MessageBoxManager::MsgAddExitGame() {
    Add_Message(GameMessageType::ExitGame, kExitGameText, -1);
}

void MessageBoxManager::Update() {
    if (isShow || m_YesNoWindows.empty()) return;
    // The entry is moved out before ShowMessage, which reads the text, item and kind from
    // m_CurWindowInfo.
    m_CurWindowInfo = std::move(m_YesNoWindows.front());
    m_YesNoWindows.pop_front();
    ShowMessage(true);
}

void MessageBoxManager::ShowMessage(bool _isShow) {
    // This flag holds back the queue, and it is set even when the panel was not found.
    isShow = _isShow;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(_isShow);
    if (!_isShow) return;
    UpdateWindow();
    // Two buttons are the default, and the kinds tested below switch to one. ExitGame stays with
    // Yes and No, so the player can still decline.
    Set2btnWin();
    const GameMessageType type = m_CurWindowInfo.WindowType;
    if (type == GameMessageType::NorMessage || type == GameMessageType::ExitApp ||
        type == GameMessageType::UpdateApp) {
        Set1btnWin();
    }
    // A failure that ends the game sounds as one; every other message pops up.
    const bool failure = type == GameMessageType::ExitApp || type == GameMessageType::UpdateApp;
    if (Main::m_SFXManager != nullptr)
        Main::m_SFXManager->PlaySound(failure ? SFXManager::kErrorSound : SFXManager::kPopupSound);
}

void MessageBoxManager::UpdateWindow() {
    if (m_Exp != nullptr) m_Exp->SetText(m_CurWindowInfo.exp);
    if (m_CurWindowInfo.m_ShowItemIndex == -1) {
        // Hides the slot so that an item from an earlier message does not stay beside this text.
        ShowNode(m_ItemSlot, false);
        return;
    }
    ItemTable* item = Main::m_GameTableManager != nullptr
                          ? Main::m_GameTableManager->Find_ITM_Table(m_CurWindowInfo.m_ShowItemIndex)
                          : nullptr;
    // An item that does not exist leaves the entry exactly as it was.
    if (item == nullptr || m_ItemSlot == nullptr) return;
    m_ItemSlot->SetData(item);
    ShowNode(m_ItemSlot, true);
}

void MessageBoxManager::Set1btnWin() {
    ShowNode(m_OKBtn, true);
    ShowNode(m_YesBtn, false);
    ShowNode(m_NoBtn, false);
}

void MessageBoxManager::Set2btnWin() {
    ShowNode(m_OKBtn, false);
    ShowNode(m_YesBtn, true);
    ShowNode(m_NoBtn, true);
}

// Stores one action per kind, and a later call replaces the earlier one. Actions set for
// NorMessage, ExitGame, ExitApp or UpdateApp are not run, because ClickYes handles those kinds
// itself.
void MessageBoxManager::SetYesAction(GameMessageType type, YesAction action) {
    const int value = static_cast<int>(type);
    // The value becomes an array index, so only 0 to kGameMessageTypeCount - 1 is accepted.
    if (value < 0 || value >= kGameMessageTypeCount) return;
    m_YesActions[static_cast<std::size_t>(value)] = std::move(action);
}

void MessageBoxManager::ClickYes() {
    const GameMessageType type = m_CurWindowInfo.WindowType;
    switch (type) {
        case GameMessageType::NorMessage:
            break;
        case GameMessageType::ExitGame:
        case GameMessageType::ExitApp:
            EndApplication();
            break;
        case GameMessageType::UpdateApp: {
            engine::App* app = GetApp();
            const std::string url =
                Main::m_ClientSettings != nullptr ? Main::m_ClientSettings->StorePageUrl() : "";
            if (url.empty()) {
                base::LogWarning("message box: no store_page_url setting; the store page is not opened");
            } else if (app != nullptr && app->GetPlatform().browser) {
                app->GetPlatform().browser->OpenUrl(url);
            }
            // The application ends whether or not a store page could be opened.
            EndApplication();
            break;
        }
        default: {
            const auto index = static_cast<std::size_t>(type);
            // The bounds check comes before the lookup, and an unset action is an empty function
            // that must not be called.
            const YesAction* action = index < m_YesActions.size() ? &m_YesActions[index] : nullptr;
            if (action != nullptr && *action) {
                (*action)();
            } else {
                base::LogDebug("message box: nothing handles Yes of ", GameMessageTypeName(type), " yet");
            }
            break;
        }
    }
    // Closes the box after the action has run. A message queued by that action stays in the queue
    // and is shown by a later Update.
    ShowMessage(false);
}

void MessageBoxManager::ClickNo() {
    ShowMessage(false);
}

void MessageBoxManager::EndApplication() {
    engine::App* app = GetApp();
    // Without application control this only logs and returns, and ClickYes still closes the box.
    if (app == nullptr || !app->GetPlatform().appControl) {
        base::LogWarning("message box: no application control to end the application");
        return;
    }
    app->GetPlatform().appControl->Quit();
}

}  // namespace stylist
