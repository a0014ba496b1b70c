/*
 * Fills one row of the saved-costume list and passes its button clicks on. A click stores the
 * row's costume, or just its id, in the shared list window and then queues a confirmation message;
 * the window acts on the stored value once the player agrees.
 */
#include "client/dressroom/DeckListSlot.h"

#include <string>

#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {
void DeckListSlot::BindOps() {
    ops.On("ClickLoadBtn", [this] { ClickLoadBtn(); });
    ops.On("ClickDeleteBtn", [this] { ClickDeleteBtn(); });
}

void DeckListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_CharSlot", m_CharSlot);
    binder.Field("m_IndexLabel", m_IndexLabel);
}

void DeckListSlot::SetData(const DeckInfo& deck, int number) {
    // The row keeps its own copy, so a click still has the costume's data if the window's source
    // list changes meanwhile.
    m_DeckInfo = deck;
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_DeckInfo);
    if (m_IndexLabel != nullptr) m_IndexLabel->SetText(std::to_string(number));
}

void DeckListSlot::ClickLoadBtn() {
    if (Main::m_DeckListWindow == nullptr) return;
    // Stored before the question is queued, because the window's LoadDeck takes no argument and
    // reads this field.
    Main::m_DeckListWindow->m_LoadDeckInfo = m_DeckInfo;
    QueueMessage(GameMessageType::LoadDeck, GameText(DeckListWindow::kTextLoadAsk));
}

void DeckListSlot::ClickDeleteBtn() {
    if (Main::m_DeckListWindow == nullptr) return;
    Main::m_DeckListWindow->m_DeleteDeckID = m_DeckInfo.m_id;
    QueueMessage(GameMessageType::DeleteDeck, GameText(DeckListWindow::kTextDeleteAsk));
}

}  // namespace stylist
