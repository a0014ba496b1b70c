/*
 * Runs the title screen and turns the guest button into a sign-in identity. A click takes the
 * device id as the account id, builds a nickname from its start, stores both in the shared user
 * data and then moves the stage to LOGIN. The login request reads those same fields, so they have
 * to be filled before the state changes.
 */
#include "client/net/LoginWindow.h"

#include <string>

#include "base/Log.h"
#include "base/Utf8.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/Stage.h"
#include "client/net/DeviceID.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace stylist {

void LoginWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickGuestLogin", [this] { ClickGuestLogin(); });
    ops.On("ClickGoogleLogin", [this] { ClickGoogleLogin(); });
}

void LoginWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    m_MainPanel = GUI_IDManager::FindInID<engine::Node>(kMainPanelId);
    m_TitleSprite = GUI_IDManager::FindInID<engine::Sprite>(kTitleSpriteId);
}

void LoginWindow::OpenWindow() {
    // The title is the first screen: it speaks the player's language before any sign-in.
    LoadGameTexts();
    const int language = Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : -1;
    // A language other than these two leaves the picture the sprite already has.
    if (m_TitleSprite != nullptr) {
        if (language == UserData::kKorean) m_TitleSprite->SetSpriteName(kTitleKor);
        if (language == UserData::kEnglish) m_TitleSprite->SetSpriteName(kTitleEng);
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void LoginWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void LoginWindow::ClickGuestLogin() {
    UserData* user = Main::m_UserData;
    if (user == nullptr) {
        base::LogError("LoginWindow: no user data to sign in with");
        return;
    }
    user->m_GoogleID = DeviceID::UniqueId(GetApp());
    // The first characters, whole: an id is ASCII on every platform we know,
    // but a cut through a multi-byte character would make invalid text.
    std::string prefix;
    std::size_t pos = 0;
    // n counts characters while pos counts bytes. For the id "a1b2c3d4" pos ends at 4 and the
    // nickname becomes "NoNamea1b2"; a shorter id is taken whole, and an empty one gives plain
    // "NoName".
    for (std::size_t n = 0; n < kGuestNickNameIdChars && pos < user->m_GoogleID.size(); ++n) {
        pos += base::DecodeUtf8At(user->m_GoogleID, pos).length;
    }
    prefix = user->m_GoogleID.substr(0, pos);
    user->m_GoogleUserNickName = kGuestNickNamePrefix + prefix;
    user->m_NickName = user->m_GoogleUserNickName;
    if (Main::m_Stage != nullptr) Main::m_Stage->SetState(GAMEROOMSTATE::LOGIN);
}

}  // namespace stylist
