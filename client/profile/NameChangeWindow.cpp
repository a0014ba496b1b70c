/*
 * Lets the player edit the nickname, checks it locally and sends it, then takes over the name
 * found in the answer. InitGUI has to run first, as it finds the widgets and registers the answer
 * handler. A confirm passes through ClickOK, SendChangeNickName and REQ_ChangeNickName, while the
 * answer comes in separately through RES_ChangeNickName. m_isSendMessage spans the request and
 * blocks a second confirm meanwhile.
 */
#include "client/profile/NameChangeWindow.h"

#include <utility>

#include "base/NameText.h"
#include "client/app/AnswerResult.h"
#include "client/app/CommonFuctions.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/ui/TextInput.h"

namespace stylist {

void NameChangeWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickOK", [this] { ClickOK(); });
}

void NameChangeWindow::InitGUI() {
    // Repeated calls do nothing, so the buttons and the answer handler are registered once.
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    GUI_IDManager::SetButtonEvent(kOkBtnId, this, "ClickOK");
    GUI_IDManager::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    m_NameInput = GUI_IDManager::FindInID<engine::TextInput>(kNameInputId);
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "changenickname",
            [this](const std::string& r, const std::string& t) { RES_ChangeNickName(r, t); });
}

void NameChangeWindow::OpenWindow() {
    // Runs on each opening, so an edit abandoned earlier is replaced by the current nickname.
    if (m_NameInput != nullptr && Main::m_UserData != nullptr)
        m_NameInput->SetText(Main::m_UserData->m_NickName);
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void NameChangeWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void NameChangeWindow::ClickOK() {
    if (m_isSendMessage || m_NameInput == nullptr || m_NameInput->Text().empty()) return;
    const std::string name = m_NameInput->Text();
    // The server holds the same rule; asking first spares the player a round trip.
    if (!base::IsPresentableName(name)) {
        QueueMessage(GameText(kTextNotPresentable));
        return;
    }
    if (CommonFuctions::isContainBadMent(name)) {
        QueueMessage(GameText(kTextBadWord));
        return;
    }
    // Raised before the step starts, because the step lowers it at its end. In the other order, a
    // step that finished at once would leave the flag up and block later confirms.
    m_isSendMessage = true;
    StartStep(SendChangeNickName(name));
}

// The name is taken by value: this coroutine can outlive ClickOK, whose local string a reference
// would leave dangling.
engine::Step NameChangeWindow::SendChangeNickName(std::string _StrNickName) {
    // The request step ends once its answer is handled, or once the exchange
    // failed; either way a new confirm may go out afterwards.
    co_await REQ_ChangeNickName(_StrNickName);
    m_isSendMessage = false;
}

engine::Step NameChangeWindow::REQ_ChangeNickName(const std::string& _UserNickName) {
    if (Main::m_PHPServerLayer == nullptr) return {};
    return Main::m_PHPServerLayer->Request(
        "changenickname", protocol::Record{{"UserID", SignedInUserId()}, {"NickName", _UserNickName}});
}

void NameChangeWindow::RES_ChangeNickName(const std::string& _Result, const std::string& _text) {
    // A refusal has words of its own here, not the common empty message.
    if (IsResultRefused(_Result)) {
        // kTextRefused is the message itself, whereas the other texts here are numbers looked up
        // through GameText. Returning early keeps the window open for another try.
        QueueMessage(kTextRefused);
        return;
    }
    if (!IsResultOk(_Result)) return;
    AnswerRecord::ForEach("changenickname", _text, [](AnswerRecord& record) {
        // The name comes from the answer and not from the input field, so the client shows what
        // the server stored even if that differs from what was typed.
        std::string stored = record.Text(1);
        if (!record.Ok() || Main::m_UserData == nullptr) return;
        Main::m_UserData->SetNickName(std::move(stored));
    });
    QueueMessage(GameText(kTextChanged));
    CloseWindow();
}

}  // namespace stylist
