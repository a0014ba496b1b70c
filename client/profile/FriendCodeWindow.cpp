#include "client/profile/FriendCodeWindow.h"

#include <utility>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "tables/ErrorList.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace stylist {
namespace {

std::string ErrorText(int code) {
    return Main::m_ErrorList != nullptr ? Main::m_ErrorList->GetErrorText(code) : std::string();
}

void QueueMessage(std::string text) {
    if (Main::m_MessageBoxManager != nullptr)
        Main::m_MessageBoxManager->Add_Message(GameMessageType::NorMessage, std::move(text));
}

}  // namespace

void FriendCodeWindow::BindOps() {
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickSendMessage", [this] { ClickSendMessage(); });
}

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
        const int code = Main::m_UserData != nullptr ? Main::m_UserData->m_RecomCode : 0;
        m_MyCodeLabel->SetText(engine::Format(ErrorText(kTextMyCode), code));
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
    if (Main::m_PHPServerLayer == nullptr || m_MessageInputLabel == nullptr) return {};
    const std::string user = Main::m_UserData != nullptr ? Main::m_UserData->m_ID : std::string();
    return Main::m_PHPServerLayer->Request(
        "recomfriend", protocol::Record{{"UserID", user}, {"RecomCode", m_MessageInputLabel->Text()}});
}

void FriendCodeWindow::RES_recomfriend(const std::string& _Result, const std::string& _text) {
    if (_Result == "1") {
        AnswerRecord::ForEach("recomfriend", _text,
                              [](AnswerRecord&) { QueueMessage(ErrorText(kTextAccepted)); });
        CloseWindow();
    } else if (_Result == "3") {
        QueueMessage(ErrorText(kTextOwnCode));
    } else if (_Result == "5") {
        QueueMessage(ErrorText(kTextAlreadyEntered));
    } else if (_Result == "6") {
        QueueMessage(ErrorText(kTextNoSuchCode));
    } else if (_Result == "0") {
        QueueMessage("");
    }
}

}  // namespace stylist
