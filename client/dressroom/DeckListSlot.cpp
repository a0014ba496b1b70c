#include "client/dressroom/DeckListSlot.h"

#include <string>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "tables/ErrorList.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "engine//ui/Label.h"
#include "engine/core/Node.h"

namespace stylist {
namespace {

void Ask(GameMessageType type, int code) {
    if (Main::m_MessageBoxManager == nullptr) return;
    const std::string text =
        Main::m_ErrorList != nullptr ? Main::m_ErrorList->GetErrorText(code) : std::string();
    Main::m_MessageBoxManager->Add_Message(type, text, -1);
}

}  // namespace

void DeckListSlot::BindOps() {
    ops.On("ClickLoadBtn", [this] { ClickLoadBtn(); });
    ops.On("ClickDeleteBtn", [this] { ClickDeleteBtn(); });
}

void DeckListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_CharSlot", m_CharSlot);
    binder.Field("m_IndexLabel", m_IndexLabel);
}

void DeckListSlot::SetData(const DeckInfo& deck) {
    m_DeckInfo = deck;
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_DeckInfo);
    if (m_IndexLabel != nullptr) m_IndexLabel->SetText(std::to_string(m_DeckInfo.m_id));
}

void DeckListSlot::ClickLoadBtn() {
    if (Main::m_DeckListWindow == nullptr) return;
    Main::m_DeckListWindow->m_LoadDeckInfo = m_DeckInfo;
    Ask(GameMessageType::LoadDeck, DeckListWindow::kTextLoadAsk);
}

void DeckListSlot::ClickDeleteBtn() {
    if (Main::m_DeckListWindow == nullptr) return;
    Main::m_DeckListWindow->m_DeleteDeckID = m_DeckInfo.m_id;
    Ask(GameMessageType::DeleteDeck, DeckListWindow::kTextDeleteAsk);
}

}  // namespace stylist
