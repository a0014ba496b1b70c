#pragma once
// "I have a transfer code" of the title screen: takes the code shown on the
// old device (typed or pasted) and asks the server to move that account to
// this device. The server's answer is a sign-in, handled as one; a refusal
// comes with its reason, which is shown as it stands. Its panel and input are
// set with the layout.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Node;
class TextInput;
}  // namespace engine

namespace stylist {

class TransferEnterWindow : public engine::Component {
    ENGINE_COMPONENT(TransferEnterWindow)
  public:
    static constexpr int kTextBadCode = 232;
    static constexpr int kTextNotMoved = 246;
    static constexpr int kTextNothingToPaste = 233;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::TextInput* m_CodeInput = nullptr;

    void OpenWindow();
    void CloseWindow();
    void ClickPaste();
    // Sends the code once it has the form of one; else says what a code looks like.
    void ClickSend();
    engine::Step REQ_usetransfercode(std::string code);
    void RES_usetransfercode(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;

  private:
    engine::Step SendCode(std::string code);

    bool m_isSending = false;
};

}  // namespace stylist
