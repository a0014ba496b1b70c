/*
 * Fetches the signed-in user's transfer code, shows it with a countdown and puts it on the
 * clipboard. Opening the window draws whatever code is at hand and sends a request if that code is
 * absent or has run out. The answer arrives separately, through the handler registered in Start,
 * which stores the code with its end time and redraws. While the window is open, Update repeats
 * the drawing about once a second so that the countdown moves and the expiry shows.
 */
#include "client/net/TransferCodeWindow.h"

#include "base/Log.h"
#include "base/TransferCode.h"
#include "client/app/AnswerResult.h"
#include "client/app/ClipboardText.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace stylist {

void TransferCodeWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickCopy", [this] { ClickCopy(); });
}

void TransferCodeWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MainPanel", m_MainPanel);
    binder.Field("m_CodeLabel", m_CodeLabel);
    binder.Field("m_LeftTimeLabel", m_LeftTimeLabel);
    binder.Field("m_CopyButton", m_CopyButton);
}

void TransferCodeWindow::Start() {
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "gettransfercode",
            [this](const std::string& r, const std::string& t) { RES_gettransfercode(r, t); });
}

bool TransferCodeWindow::CodeIsValid() const {
    // A code whose end is the present second has 0 seconds left and already counts as expired.
    return !m_Code.empty() && SecondsUntil(m_ExpireTime) > 0;
}

void TransferCodeWindow::OpenWindow() {
    if (m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    // Drawn before the request goes out: until an answer brings a new code, an expired one shows
    // the expired text and an absent one shows nothing.
    ShowCode();
    if (!CodeIsValid()) StartStep(REQ_gettransfercode());
}

void TransferCodeWindow::CloseWindow() {
    if (!m_isVisible) return;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void TransferCodeWindow::ShowCode() {
    m_fRefreshTime = kRefreshSeconds;
    const bool valid = CodeIsValid();
    if (m_CodeLabel != nullptr)
        m_CodeLabel->SetText(valid            ? base::GroupTransferCode(m_Code)
                             : m_Code.empty() ? ""
                                              : GameText(kTextExpired));
    if (m_LeftTimeLabel != nullptr)
        m_LeftTimeLabel->SetText(
            valid ? engine::Format(GameText(kTextLeftTime), CountdownText(SecondsUntil(m_ExpireTime))) : "");
    if (m_CopyButton != nullptr) m_CopyButton->SetEnabled(valid);
}

void TransferCodeWindow::Update() {
    if (!m_isVisible || m_Code.empty()) return;
    const engine::Time* time = GetTime();
    // ShowCode sets the timer back to kRefreshSeconds. With frames of 0.5 s it runs 1.0, 0.5, 0.0,
    // -0.5, so the third frame redraws; 0 itself is not yet below 0.
    m_fRefreshTime -= time != nullptr ? time->deltaTime : 0.0f;
    if (m_fRefreshTime < 0.0f) ShowCode();
}

void TransferCodeWindow::ClickCopy() {
    // The button's state dates from the last ShowCode and can lag behind the expiry, so the code
    // is tested again at the press.
    if (!CodeIsValid()) return;
    if (CopyToClipboard(GetApp(), m_Code))
        QueueMessage(GameText(kTextCopied));
    else
        QueueMessage(engine::Format(GameText(kTextCopyFailed), base::GroupTransferCode(m_Code)));
}

engine::Step TransferCodeWindow::REQ_gettransfercode() {
    if (Main::m_PHPServerLayer == nullptr) return {};
    return Main::m_PHPServerLayer->Request("gettransfercode", protocol::Record{{"UserID", SignedInUserId()}});
}

void TransferCodeWindow::RES_gettransfercode(const std::string& _Result, const std::string& _text) {
    if (!IsResultOk(_Result)) {
        if (IsResultRefused(_Result)) QueueMessage(GameText(kTextCannotIssue));
        return;
    }
    AnswerRecord::ForEach("gettransfercode", _text, [this](AnswerRecord& record) {
        const std::string code = record.Text(0);
        const std::int64_t expires = record.Int64(1);
        if (!record.Ok()) return;
        if (!base::NormalizeTransferCode(code)) {
            base::LogWarning("transfer: the server's code is not a transfer code; ignored");
            return;
        }
        // Code and end time change together, and only after both checks, so a rejected record
        // leaves the former pair as it was.
        m_Code = code;
        m_ExpireTime = expires;
    });
    ShowCode();
}

}  // namespace stylist
