#include "client/app/GameTexts.h"

#include <utility>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/net/UserData.h"
#include "engine/ui/Label.h"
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

void LoadGameTexts() {
    if (Main::m_ErrorList == nullptr) return;
    const int language =
        Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : UserData::kKorean;
    // The table appends; a second load (sign-in, a new language) must not
    // leave the first one's texts in front.
    Main::m_ErrorList->m_ErrorList.clear();
    Main::m_ErrorList->Load_ErrorListFile(ErrorList::kErrorListFile, language);
    Main::m_ErrorList->InitVoidDefaultText([](int labelId, const std::string& text) {
        if (text.empty()) return;  // a label the table does not name keeps its own text
        if (auto* label = GUI_IDManager::FindInID<engine::Label>(labelId)) label->SetText(text);
    });
}

std::string SignedInUserId() {
    return Main::m_UserData != nullptr ? Main::m_UserData->m_ID : std::string();
}

}  // namespace stylist
