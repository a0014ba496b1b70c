#pragma once
// The title screen: the title picture in the player's language and the guest
// button (bound to ClickGuestLogin with the layout).

#include <array>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

class LoginWindow : public engine::Component {
    ENGINE_COMPONENT(LoginWindow)
  public:
    static constexpr int kMainPanelId = 100;    // the window's panel
    static constexpr int kTitleSpriteId = 102;  // the title picture
    static constexpr std::array<WidgetId, 2> kWidgetIds{{
        {kMainPanelId, "node"},
        {kTitleSpriteId, "sprite"},
    }};
    static constexpr const char* kTitleKor = "title_kor";
    static constexpr const char* kTitleEng = "title_eng";
    static constexpr const char* kGuestNickNamePrefix = "NoName";
    // Characters of the device id the guest nickname takes.
    static constexpr std::size_t kGuestNickNameIdChars = 4;

    bool m_InitGUI = false;
    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Sprite* m_TitleSprite = nullptr;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void ClickGuestLogin();
    // Account sign-in is not offered; the button does nothing.
    void ClickGoogleLogin() {}

    void BindOps() override;
};

}  // namespace stylist
