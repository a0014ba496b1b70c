#pragma once
// The tutorial: one explanatory picture in the player's language, opened by
// the dressing room's help button.

#include <array>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

class TutorialWindow : public engine::Component {
    ENGINE_COMPONENT(TutorialWindow)
  public:
    static constexpr int kMainPanelId = 2300;       // the window
    static constexpr int kCloseBtnId = 2301;        // close button
    static constexpr int kTutorialSpriteId = 2302;  // the tutorial picture
    static constexpr std::array<WidgetId, 3> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kTutorialSpriteId, "sprite"},
    }};
    static constexpr const char* kTutorialKor = "tutorial_kor";
    static constexpr const char* kTutorialEng = "tutorial_eng";

    bool m_InitGUI = false;
    engine::Node* m_MainPanel = nullptr;
    bool m_isVisible = false;
    engine::Sprite* m_TutorialSprite = nullptr;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();

    void BindOps() override;
};

}  // namespace stylist
