#pragma once
// The one modal message box. Any part of the game queues messages; they are
// shown one at a time, oldest first, with OK or Yes/No by kind.

#include <array>
#include <deque>
#include <functional>
#include <string>

#include "client/app/GameMessageType.h"
#include "client/app/WidgetId.h"
#include "client/app/YesNoWindowElement.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace stylist {

class ItemListSlot;

class MessageBoxManager : public engine::Component {
    ENGINE_COMPONENT(MessageBoxManager)
  public:
    static constexpr int kMainPanelId = 400;  // the box's panel
    static constexpr int kYesBtnId = 401;     // Yes
    static constexpr int kNoBtnId = 402;      // No
    static constexpr int kOKBtnId = 403;      // OK
    static constexpr int kExpId = 405;        // the message text
    static constexpr int kItemSlotId = 406;   // the item shown with the message
    static constexpr std::array<WidgetId, 6> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kYesBtnId, "button"},
        {kNoBtnId, "button"},
        {kOKBtnId, "button"},
        {kExpId, "label"},
        {kItemSlotId, "ItemListSlot"},
    }};

    // The question MsgAddExitGame asks ("Quit the game?").
    static constexpr const char* kExitGameText = "게임을 종료하시겠습니까? ";

    engine::Node* m_MainPanel = nullptr;
    std::deque<YesNoWindowElement> m_YesNoWindows;
    YesNoWindowElement m_CurWindowInfo;
    engine::Label* m_Exp = nullptr;
    engine::Button* m_YesBtn = nullptr;
    engine::Button* m_NoBtn = nullptr;
    engine::Button* m_OKBtn = nullptr;
    ItemListSlot* m_ItemSlot = nullptr;
    bool isShow = false;
    bool m_InitGUI = false;

    void Add_Message(GameMessageType _WindowType, std::string _Exp, int _ShowItemIndex = -1);
    void MsgAddExitGame();
    void ClickYes();
    void ClickNo();
    void ShowMessage(bool _isShow);
    void UpdateWindow();
    void Set1btnWin();
    void Set2btnWin();
    void InitGUI();

    // What Yes does for the kinds whose windows live elsewhere (costumes,
    // buying, the contest, videos). The window that owns the action sets it
    // when the scene is built; a kind without one logs and only closes the box.
    using YesAction = std::function<void()>;
    void SetYesAction(GameMessageType type, YesAction action);

    void BindOps() override;
    void Update() override;

  private:
    void EndApplication();
    std::array<YesAction, kGameMessageTypeCount> m_YesActions{};
};

}  // namespace stylist
