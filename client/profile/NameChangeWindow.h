#pragma once
// The nickname change: offers the current nickname for editing, screens the
// new one with the client's word filter and sends it; the server has the last
// word and answers with the name it stored. One change is in flight at most.

#include <array>
#include <string>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Node;
class TextInput;
}  // namespace engine

namespace stylist {

class NameChangeWindow : public engine::Component {
    ENGINE_COMPONENT(NameChangeWindow)
  public:
    static constexpr int kMainPanelId = 3100;  // the whole window
    static constexpr int kOkBtnId = 3101;      // confirm
    static constexpr int kCloseBtnId = 3102;   // close
    static constexpr int kNameInputId = 3103;  // the new nickname
    static constexpr std::array<WidgetId, 4> kWidgetIds{{
        {kMainPanelId, "node"},
        {kOkBtnId, "button"},
        {kCloseBtnId, "button"},
        {kNameInputId, "input"},
    }};

    static constexpr int kTextBadWord = 128;
    static constexpr int kTextChanged = 129;
    // Blank ends, only blanks, or characters that do not show (base::IsPresentableName).
    static constexpr int kTextNotPresentable = 151;
    static constexpr const char* kTextRefused = "fail";

    bool m_InitGUI = false;
    engine::Node* m_MainPanel = nullptr;
    engine::TextInput* m_NameInput = nullptr;
    // From the confirm until its request step has ended, answered or not.
    bool m_isSendMessage = false;
    bool m_isVisible = false;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void ClickOK();
    engine::Step SendChangeNickName(std::string _StrNickName);
    engine::Step REQ_ChangeNickName(const std::string& _UserNickName);
    void RES_ChangeNickName(const std::string& _Result, const std::string& _text);

    void BindOps() override;
};

}  // namespace stylist
