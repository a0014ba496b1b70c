#include "client/app/GameTexts.h"

#include <utility>

#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/net/UserData.h"
#include "tables/ErrorList.h"

namespace stylist {

std::string GameText(int code) {
    return Main::m_ErrorList != nullptr ? Main::m_ErrorList->GetErrorText(code) : std::string();
}

void QueueMessage(std::string text, int item) {
    QueueMessage(GameMessageType::NorMessage, std::move(text), item);
}

void QueueMessage(GameMessageType type, std::string text, int item) {
    if (Main::m_MessageBoxManager != nullptr)
        Main::m_MessageBoxManager->Add_Message(type, std::move(text), item);
}

std::string SignedInUserId() {
    return Main::m_UserData != nullptr ? Main::m_UserData->m_ID : std::string();
}

}  // namespace stylist
