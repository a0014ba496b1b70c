/*
 * Shows the player's own friend code and sends a friend's code to the server. A press on send
 * reads the input field and starts the request; the answer reaches RES_recomfriend through the
 * handler set in Start. Success closes the window and has the mailbox fetch its list again, while
 * a refusal leaves the window open with the typed text still in place.
 */
#include "client/profile/FriendCodeWindow.h"

#include "client/app/AnswerResult.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace stylist {

void FriendCodeWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickSendMessage", [this] { ClickSendMessage(); });
}

// The pointers are null until the layout sets them, so the methods below test each one before use.
void FriendCodeWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Field("m_MessageInputLabel", m_MessageInputLabel);
    binder.Field("m_MyCodeLabel", m_MyCodeLabel);
}

void FriendCodeWindow::Start() {
    // No InitGUI here (everything is set with the layout); the answer handler
    // joins the link when the window starts, before any press can send.
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "recomfriend", [this](const std::string& r, const std::string& t) { RES_recomfriend(r, t); });
}

void FriendCodeWindow::OpenWindow() {
    if (m_isVisible) return;
    if (m_MyCodeLabel != nullptr) {
        // Read again at each opening, so a code that came with a later sign-in is shown. Without
        // user data the label shows 0.
        const int code = Main::m_UserData != nullptr ? Main::m_UserData->m_RecomCode : 0;
        m_MyCodeLabel->SetText(engine::Format(GameText(kTextMyCode), code));
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void FriendCodeWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void FriendCodeWindow::ClickSendMessage() {
    if (m_MessageInputLabel == nullptr || m_MessageInputLabel->Text().empty()) return;
    StartStep(REQ_recomfriend());
}

engine::Step FriendCodeWindow::REQ_recomfriend() {
    // The field is tested again because this method is public and can be started without
    // ClickSendMessage.
    if (Main::m_PHPServerLayer == nullptr || m_MessageInputLabel == nullptr) return {};
    // The text goes out as typed; whether such a code exists is for the server to say.
    return Main::m_PHPServerLayer->Request(
        "recomfriend",
        protocol::Record{{"UserID", SignedInUserId()}, {"RecomCode", m_MessageInputLabel->Text()}});
}

void FriendCodeWindow::RES_recomfriend(const std::string& _Result, const std::string& _text) {
    // The code's own refusals have texts of their own; the common rule does not fit.
    if (IsResultOk(_Result)) {
        // The message is queued once per record, so a successful answer without records closes the
        // window with no text.
        AnswerRecord::ForEach("recomfriend", _text,
                              [](AnswerRecord&) { QueueMessage(GameText(kTextAccepted)); });
        CloseWindow();
        // The gift waits in the mailbox: fetch the list so the badge counts it now.
        if (MailBoxWindow* box = Main::m_MailBoxWindow) box->StartStep(box->REQ_GetMailList());
    } else if (_Result == kResultOwnCode) {
        QueueMessage(GameText(kTextOwnCode));
    } else if (_Result == kResultAlreadyEntered) {
        QueueMessage(GameText(kTextAlreadyEntered));
    } else if (_Result == kResultNoSuchCode) {
        QueueMessage(GameText(kTextNoSuchCode));
    } else if (IsResultRefused(_Result)) {
        QueueMessage("");
    }
}

}  // namespace stylist
