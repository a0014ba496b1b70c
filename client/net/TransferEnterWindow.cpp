/*
 * Takes a transfer code typed or pasted by the player, checks its form and asks the server to move
 * the account here. ClickSend starts SendCode, which holds m_isSending for as long as the request
 * step is awaited. The answer comes to the handler registered in Start: success closes the window
 * and passes the answer on to the normal sign-in, a refusal is shown as a message and leaves the
 * window open for another try.
 */
#include "client/net/TransferEnterWindow.h"

#include "base/TransferCode.h"
#include "client/app/AnswerResult.h"
#include "client/app/ClipboardText.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/DeviceID.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/ui/TextInput.h"

namespace stylist {

void TransferEnterWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickPaste", [this] { ClickPaste(); });
    ops.On("ClickSend", [this] { ClickSend(); });
}

void TransferEnterWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Field("m_CodeInput", m_CodeInput);
}

void TransferEnterWindow::Start() {
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "usetransfercode",
            [this](const std::string& r, const std::string& t) { RES_usetransfercode(r, t); });
}

void TransferEnterWindow::OpenWindow() {
    if (m_isVisible) return;
    // Each opening starts with an empty field, so a code from an earlier attempt is not sent again
    // by accident.
    if (m_CodeInput != nullptr) m_CodeInput->SetText("");
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void TransferEnterWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void TransferEnterWindow::ClickPaste() {
    const std::optional<std::string> text = PasteFromClipboard(GetApp());
    if (!text) {
        QueueMessage(GameText(kTextNothingToPaste));
        return;
    }
    // A code pasted with other spacing than ours still fits the field.
    const std::optional<std::string> code = base::NormalizeTransferCode(*text);
    // Text that does not have the form of a code goes into the field unchanged; ClickSend is where
    // it gets turned down.
    if (m_CodeInput != nullptr) m_CodeInput->SetText(code ? base::GroupTransferCode(*code) : *text);
}

void TransferEnterWindow::ClickSend() {
    if (m_CodeInput == nullptr || m_CodeInput->Text().empty()) return;
    // The request carries the normalized code, not the text of the field, so the grouping added by
    // ClickPaste does not reach the server.
    const std::optional<std::string> code = base::NormalizeTransferCode(m_CodeInput->Text());
    if (!code) {
        QueueMessage(GameText(kTextBadCode));
        return;
    }
    if (m_isSending) return;  // one code at a time: a second press would only be refused as used
    StartStep(SendCode(*code));
}

// The code is taken by value because this is a coroutine: the parameter lives in its frame across
// the await, where a reference to the caller's string could dangle.
engine::Step TransferEnterWindow::SendCode(std::string code) {
    m_isSending = true;
    co_await REQ_usetransfercode(std::move(code));
    m_isSending = false;
}

engine::Step TransferEnterWindow::REQ_usetransfercode(std::string code) {
    UserData* user = Main::m_UserData;
    if (Main::m_PHPServerLayer == nullptr || user == nullptr) return {};
    // The account comes to this device: the sign-in that follows is this device's.
    user->m_GoogleID = DeviceID::UniqueId(GetApp());
    // The record reads m_GoogleID back from the user data, so the assignment above has to come
    // first.
    return Main::m_PHPServerLayer->Request(
        "usetransfercode",
        protocol::Record{{"GoogleID", user->m_GoogleID}, {"TransferCode", std::move(code)}});
}

void TransferEnterWindow::RES_usetransfercode(const std::string& _Result, const std::string& _text) {
    if (IsResultOk(_Result)) {
        CloseWindow();
        // The moved account's sign-in: the same record, read the same way.
        if (Main::m_PHPServerLayer != nullptr) Main::m_PHPServerLayer->RES_Login(_Result, _text);
        return;
    }
    // The server's reason, in the player's words; a refusal without one still says so.
    if (IsResultRefused(_Result)) {
        // Set once a record has given a reason. If the answer has no records, or only empty
        // reasons, it stays false and the general text is shown instead.
        bool said = false;
        AnswerRecord::ForEach("usetransfercode", _text, [&said](AnswerRecord& record) {
            const std::string reason = record.Text(0);
            if (reason.empty()) return;
            QueueMessage(reason);
            said = true;
        });
        if (!said) QueueMessage(GameText(kTextNotMoved));
    }
}

}  // namespace stylist
