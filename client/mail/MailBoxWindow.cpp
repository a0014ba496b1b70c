/*
 * Keeps the player's mails in m_MailList and draws them as pooled lines. Opening the window
 * requests the list; a collect or read press sends mail ids, and a mail leaves the list when the
 * answer names it, not at the press. Answers arrive at the handlers that ConnectAnswers registers,
 * which change the list and then rebuild the lines through UpdateWindow. Lines hold bare pointers
 * into the list, so ForgetMail must run before an entry is erased or the list is cleared. The
 * count badge follows the same list, even while the window is closed.
 */
#include "client/mail/MailBoxWindow.h"

#include <string_view>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/mail/GrantedItem.h"
#include "client/mail/MailBoxListSlot.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {

void MailBoxWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickAllGet", [this] { ClickAllGet(); });
    ops.On("ClearList", [this] { ClearList(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
    ops.On("UpdateMailCnt", [this] { UpdateMailCnt(); });
    ops.On("REQ_GetMailList", [this] { StartStep(REQ_GetMailList()); });
}

void MailBoxWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Value("m_isVisible", m_isVisible);
    m_SlotList.DeclareFields(binder, "m_UIScrollViewPanel", "m_UIScrollView", "m_Grid", "m_SlotPrefab");
    binder.Field("m_LobbyNoticeCntLabelRoot", m_LobbyNoticeCntLabelRoot);
    binder.Field("m_LobbyNoticeCntLabel", m_LobbyNoticeCntLabel);
    binder.Field("m_EmptyHint", m_EmptyHint);
}

void MailBoxWindow::Start() {
    ConnectAnswers();
}

void MailBoxWindow::ConnectAnswers() {
    // Also run before each request: the window may sit under a panel that
    // has not been shown yet, and then its start has not run.
    if (m_AnswersConnected || Main::m_PHPServerLayer == nullptr) return;
    // Later calls stop at the check above. While there is no server link the flag stays false, so
    // the next request tries again.
    m_AnswersConnected = true;
    PHPServerLayer& link = *Main::m_PHPServerLayer;
    // The names must match the commands given to Request below, as they tie an answer to its
    // handler.
    link.SetAnswerHandler("getmaillist",
                          [this](const std::string& r, const std::string& t) { RES_GetMailList(r, t); });
    link.SetAnswerHandler("getmailboxreward",
                          [this](const std::string& r, const std::string& t) { RES_GetMailBoxReward(r, t); });
    link.SetAnswerHandler("readmail",
                          [this](const std::string& r, const std::string& t) { RES_ReadMail(r, t); });
}

void MailBoxWindow::OpenWindow() {
    // Opening a visible window again sends no second list request.
    if (m_isVisible) return;
    m_SlotList.Bound("mailbox");
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    StartStep(REQ_GetMailList());
}

// Mails and lines are kept, so the badge stays right and the next opening shows them until the new
// list arrives.
void MailBoxWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

// One request claims all collectable mails. They stay listed until RES_GetMailBoxReward is told
// which were paid.
void MailBoxWindow::ClickAllGet() {
    if (m_MailList.empty()) return;
    StartStep(REQ_GetMailBoxReward(GetMailUniqueIndexArrayString()));
}

void MailBoxWindow::ClickGetRewardBtn(const MailBoxData& _pData) {
    // A single claim uses the same list format with one piece: mail 15 goes out as "15".
    StartStep(REQ_GetMailBoxReward(std::to_string(_pData.m_UniqueIndex)));
}

void MailBoxWindow::ClickReadBtn(const MailBoxData& _pData) {
    StartStep(REQ_ReadMail(std::to_string(_pData.m_UniqueIndex)));
}

// Builds the claim list without plain letters, which are never collected: an item mail 12, a plain
// letter 13 and a vote reward 15 give "12,15".
std::string MailBoxWindow::GetMailUniqueIndexArrayString() const {
    std::string text;
    for (const MailBoxData& mail : m_MailList) {
        if (mail.IsPlainMail()) continue;
        // Tests the text and not the position, since a skipped plain letter may come first and
        // must not leave a leading comma.
        if (!text.empty()) text += ',';
        text += std::to_string(mail.m_UniqueIndex);
    }
    return text;
}

// Cuts off one piece per turn: "7,,9" calls back with 7 and 9, the empty piece failing to parse.
// An empty list is one empty piece, so nothing is called.
void MailBoxWindow::ForEachIndex(std::string_view list, const std::function<void(int)>& each) {
    for (;;) {
        const std::size_t comma = list.find(',');
        int index = 0;
        if (AnswerRecord::ParseInt(list.substr(0, comma), index)) each(index);
        // Left only after the piece is handled, so the last one, which has no comma behind it,
        // still counts.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// Ids that are not in the list are ignored. This updates the badge but not the lines, so callers
// run UpdateWindow once when all records are done.
void MailBoxWindow::RemoveMail(const std::string& strMailUniqueIndexArray) {
    ForEachIndex(strMailUniqueIndexArray, [this](int index) {
        for (auto it = m_MailList.begin(); it != m_MailList.end(); ++it) {
            if (it->m_UniqueIndex != index) continue;
            // Comes before the erase, because lines are matched by the mail's address and would
            // otherwise keep pointing at a destroyed entry.
            ForgetMail(&*it);
            m_MailList.erase(it);
            // The iterator is invalid after the erase, so the walk has to end here; one id removes
            // at most one mail.
            break;
        }
    });
    UpdateMailCnt();
}

void MailBoxWindow::ForgetMail(const MailBoxData* mail) {
    for (MailBoxListSlot* slot : m_SlotList) {
        if (mail == nullptr || slot->m_pMailBoxData == mail) slot->m_pMailBoxData = nullptr;
    }
}

void MailBoxWindow::ClearList() {
    m_SlotList.Clear();
}

MailBoxListSlot* MailBoxWindow::GetEmptySlot() {
    // The layout sets the list's objects; the list is named here rather than
    // at start, as it can be filled while the window has never been shown.
    m_SlotList.Bound("mailbox");
    return m_SlotList.Get();
}

void MailBoxWindow::UpdateWindow() {
    // Lines are cleared first and then drawn from the pool again in list order, so each refresh is
    // a full rebuild.
    ClearList();
    for (MailBoxData& mail : m_MailList) {
        MailBoxListSlot* slot = GetEmptySlot();
        if (slot == nullptr) break;  // no line component on the template: logged by the pool
        slot->node().SetActive(true);
        slot->SetData(&mail);
        slot->UpdateWindow();
    }
    // Follows the mail list and not the number of lines drawn.
    if (m_EmptyHint != nullptr) m_EmptyHint->SetActive(m_MailList.empty());
    // Update picks this up: its scroll reset waits for the countdown of 0.1 seconds.
    m_SlotList.Refilled(kScrollResetSeconds);
    UpdateMailCnt();
}

// Counts every mail, plain letters included. An empty list hides the badge and leaves its old
// number unseen.
void MailBoxWindow::UpdateMailCnt() {
    if (m_MailList.empty()) {
        if (m_LobbyNoticeCntLabelRoot != nullptr) m_LobbyNoticeCntLabelRoot->SetActive(false);
        return;
    }
    if (m_LobbyNoticeCntLabel != nullptr)
        m_LobbyNoticeCntLabel->SetText(engine::Format("{0}", m_MailList.size()));
    if (m_LobbyNoticeCntLabelRoot != nullptr) m_LobbyNoticeCntLabelRoot->SetActive(true);
}

void MailBoxWindow::Update() {
    // With no time source the countdown gets 0 seconds and does not advance.
    const engine::Time* time = GetTime();
    // This list also nudges its panel and bar, below, so the view is handled here.
    if (!m_SlotList.TickCountdown(time != nullptr ? time->deltaTime : 0.0f)) return;
    // Nudges the list's panel and bar so that both redraw against the
    // refilled content, then leaves the list at its top.
    if (engine::Panel* panel = m_SlotList.ScrollViewPanel()) {
        panel->SetAlpha(0.999f);
        panel->SetAlpha(1.0f);
    }
    engine::ScrollView* view = m_SlotList.ScrollView();
    if (view == nullptr) return;
    engine::ScrollBar* bar = view->m_VerticalBar;
    if (bar != nullptr) {
        bar->SetValue(0.01f);
        bar->SetValue(0.0f);
    }
    view->UpdateScrollbars();
    // Set once more, so that the top is the final position whatever UpdateScrollbars did to the
    // bar.
    if (bar != nullptr) bar->SetValue(0.0f);
}

engine::Step MailBoxWindow::REQ_GetMailList() {
    ConnectAnswers();
    if (Main::m_PHPServerLayer == nullptr) return {};
    return Main::m_PHPServerLayer->Request("getmaillist", protocol::Record{{"UserID", SignedInUserId()}});
}

void MailBoxWindow::RES_GetMailList(const std::string& _Result, const std::string& _text) {
    // A refused answer leaves the present list and its lines untouched.
    if (!AcceptAnswer(_Result)) return;
    // Every line lets go of its mail before the clear destroys them all.
    ForgetMail(nullptr);
    m_MailList.clear();
    AnswerRecord::ForEach("getmaillist", _text, [this](AnswerRecord& record) {
        MailBoxData mail;
        mail.m_From = record.Text(0);
        mail.m_To = record.Text(1);
        mail.m_SendTime = record.Text(2);
        mail.m_MailType = record.Text(3);
        mail.m_TempValue = record.Int(4);
        mail.m_Value = record.Int(5);
        mail.m_UniqueIndex = record.Int(6);
        mail.m_Message = record.Text(7);
        // One check covers the eight reads above. A record with a missing field or a bad number is
        // dropped alone, and the other mails still load.
        if (!record.Ok()) return;
        m_MailList.push_back(std::move(mail));
    });
    UpdateWindow();
    UpdateMailCnt();
}

// Shared by claiming and reading, which differ in the command name only. Without a server link an
// empty step is returned and nothing is sent.
engine::Step MailBoxWindow::RequestForMails(const char* command, const std::string& strMailUniqueIndexArray) {
    ConnectAnswers();
    if (Main::m_PHPServerLayer == nullptr) return {};
    return Main::m_PHPServerLayer->Request(
        command,
        protocol::Record{{"UserID", SignedInUserId()}, {"MailUniqueIndexArray", strMailUniqueIndexArray}});
}

engine::Step MailBoxWindow::REQ_GetMailBoxReward(const std::string& strMailUniqueIndexArray) {
    return RequestForMails("getmailboxreward", strMailUniqueIndexArray);
}

void MailBoxWindow::RES_GetMailBoxReward(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("getmailboxreward", _text, [this](AnswerRecord& record) {
        // Read as 64 bits: a total past the 32-bit range must not cost the
        // player the list update of mails the server has already paid.
        const std::int64_t jewel = record.Int64(1);
        // The answer carries the new total, so it is set and not added; a repeated answer cannot
        // count a reward twice.
        if (record.Ok() && Main::m_UserData != nullptr) Main::m_UserData->SetJewel(jewel);
        if (record.Ok() && Main::m_SFXManager != nullptr)
            Main::m_SFXManager->PlaySound(SFXManager::kRewardSound);
        // The paid mails leave the list even when the total did not read.
        if (record.FieldCount() > 2) RemoveMail(record.Text(2));
        // The items of the item gifts among them; a retried claim lists them
        // again, so only a newly owned one is announced.
        if (record.FieldCount() > 3) GrantItems(record.Text(3));
    });
    // Runs once after all records, since RemoveMail leaves the lines of removed mails on display.
    UpdateWindow();
}

void MailBoxWindow::GrantItems(const std::string& strItemIndexArray) {
    ForEachIndex(strItemIndexArray, [](int index) {
        const ItemTable* item =
            Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ITM_Table(index) : nullptr;
        // Must be read before MarkItemGranted, which sets m_isBuy to 1; afterwards every item
        // would look owned already and none would be announced.
        const bool owned = item != nullptr && item->m_isBuy == 1;
        // An index the item table lacks returns false here and shows no message.
        if (MarkItemGranted(index) && !owned) QueueMessage(GameText(kTextItemReceived), index);
    });
}

engine::Step MailBoxWindow::REQ_ReadMail(const std::string& strMailUniqueIndexArray) {
    return RequestForMails("readmail", strMailUniqueIndexArray);
}

void MailBoxWindow::RES_ReadMail(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("readmail", _text, [this](AnswerRecord& record) {
        // The ids are field 1 here, but field 2 in a reward answer. The count is checked first, so
        // a short record removes nothing.
        if (record.FieldCount() > 1) RemoveMail(record.Text(1));
    });
    UpdateWindow();
}

}  // namespace stylist
