#pragma once
// The friend code: shows the player's own code to pass on, and sends the code
// of the friend who recommended the game; the server checks it. Its panel,
// labels, input and buttons are set with the layout.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
class TextInput;
}  // namespace engine

namespace stylist {

class FriendCodeWindow : public engine::Component {
    ENGINE_COMPONENT(FriendCodeWindow)
  public:
    static constexpr int kTextMyCode = 139;
    static constexpr int kTextOwnCode = 140;
    static constexpr int kTextAlreadyEntered = 141;
    static constexpr int kTextNoSuchCode = 142;
    static constexpr int kTextAccepted = 143;
    // The answer's own refusals, beside the common "0" and "1".
    static constexpr std::string_view kResultOwnCode = "3";         // the player's own code
    static constexpr std::string_view kResultAlreadyEntered = "5";  // a code was entered before
    static constexpr std::string_view kResultNoSuchCode = "6";      // no player has this code

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::TextInput* m_MessageInputLabel = nullptr;
    engine::Label* m_MyCodeLabel = nullptr;

    void OpenWindow();
    void CloseWindow();
    // Every press with a code sends it; presses queue behind the busy link.
    void ClickSendMessage();
    engine::Step REQ_recomfriend();
    void RES_recomfriend(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
};

}  // namespace stylist
