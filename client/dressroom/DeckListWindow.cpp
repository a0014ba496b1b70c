/*
 * Shows the player's saved costumes as pooled rows and carries out the confirmed load and delete.
 * Rows are refilled from the deck list in the user data, the one source for the count, the empty
 * hint and the numbering. A load hands the stored costume to the character window and closes this
 * one. A delete sends a request, and the local list changes when the answer arrives, after which
 * the rows are rebuilt.
 */
#include "client/dressroom/DeckListWindow.h"

#include <algorithm>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/DeckListSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

namespace stylist {

void DeckListWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("UpdateDeckList", [this] { UpdateDeckList(); });
    ops.On("LoadDeck", [this] { LoadDeck(); });
    ops.On("DeleteDeck", [this] { DeleteDeck(); });
}

void DeckListWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_EmptyHint", m_EmptyHint);
}

void DeckListWindow::InitGUI() {
    // Runs once, so a repeated call does not bind the list or register the handlers a second time.
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_DeckCntLabel = M::FindInID<engine::Label>(kDeckCntLabelId);
    m_SlotList.Bind({kScrollId, kGridId, kPrefabId}, "saved costumes");
    M::SetButtonEvent(kCloseBtnId, this, "CloseWindow");

    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "deletecostume", [this](const std::string& r, const std::string& t) { RES_deletecostume(r, t); });
    if (MessageBoxManager* box = Main::m_MessageBoxManager) {
        // The confirmation boxes call back without data; the row has already put the costume or
        // its id into m_LoadDeckInfo or m_DeleteDeckID.
        box->SetYesAction(GameMessageType::LoadDeck, [this] { LoadDeck(); });
        box->SetYesAction(GameMessageType::DeleteDeck, [this] { DeleteDeck(); });
    }
}

void DeckListWindow::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    UpdateDeckList();
}

void DeckListWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void DeckListWindow::ClearList() {
    m_SlotList.Clear();
}

DeckListSlot* DeckListWindow::GetEmptySlot() {
    return m_SlotList.Get();
}

void DeckListWindow::UpdateDeckList() {
    const std::vector<DeckInfo>* decks =
        Main::m_UserData != nullptr ? &Main::m_UserData->m_DeckList : nullptr;
    // Missing user data counts as an empty list: the label shows 0 and the hint appears.
    const std::size_t count = decks != nullptr ? decks->size() : 0;
    if (m_DeckCntLabel != nullptr) m_DeckCntLabel->SetText(engine::Format(GameText(kTextDeckCount), count));
    if (m_EmptyHint != nullptr) m_EmptyHint->SetActive(count == 0);
    // Rows go back before new ones are taken, so the list is refilled from the start and no row of
    // a deleted costume stays.
    ClearList();
    for (std::size_t p = 0; p < count; ++p) {
        DeckListSlot* slot = GetEmptySlot();
        if (slot == nullptr) break;
        slot->node().SetName(std::to_string(p));
        // Node names count from 0 and the shown number from 1, so the costume at position 2 is
        // named "2" and labelled 3.
        slot->SetData((*decks)[p], static_cast<int>(p) + 1);
    }
    m_SlotList.Refilled(kScrollResetSeconds);
}

void DeckListWindow::LoadDeck() {
    if (Main::m_SelectCharWindow != nullptr) Main::m_SelectCharWindow->SetChar(m_LoadDeckInfo);
    CloseWindow();
}

void DeckListWindow::DeleteDeck() {
    StartStep(REQ_deletecostume());
}

// Sends the id and leaves the local list alone; RES_deletecostume, registered under the same
// request name, does the removal.
engine::Step DeckListWindow::REQ_deletecostume() {
    if (Main::m_PHPServerLayer == nullptr) co_return;
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    fields.Set("DeleteCostumeIndex", std::to_string(m_DeleteDeckID));
    co_await Main::m_PHPServerLayer->Request("deletecostume", std::move(fields));
}

void DeckListWindow::RES_deletecostume(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("deletecostume", _text, [](AnswerRecord& record) {
        // The id comes from the answer, not from m_DeleteDeckID, which another click may have
        // changed while the request was under way.
        const int id = record.Int(1);
        if (!record.Ok() || Main::m_UserData == nullptr) return;
        std::vector<DeckInfo>& decks = Main::m_UserData->m_DeckList;
        // Matched by id because a position may have shifted since the click; an id that is not in
        // the list is logged and removes nothing.
        const auto found =
            std::find_if(decks.begin(), decks.end(), [id](const DeckInfo& d) { return d.m_id == id; });
        if (found == decks.end()) {
            base::LogWarning("deletecostume: no saved costume ", id, "; nothing removed");
            return;
        }
        decks.erase(found);
    });
    // Runs once after all records are handled, renumbering the rows that remain.
    UpdateDeckList();
}

void DeckListWindow::Update() {
    const engine::Time* time = GetTime();
    // Without a clock the list gets 0 seconds, so no time passes for it.
    m_SlotList.Tick(time != nullptr ? time->deltaTime : 0.0f);
}

}  // namespace stylist
