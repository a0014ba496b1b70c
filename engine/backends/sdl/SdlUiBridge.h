#pragma once
// Hands the frame's mouse and keyboard to the interface: pointer events to
// the widget dispatcher in order (clicks, drags, the wheel on scroll views),
// typed text, Backspace and Enter to the focused text input. Text input
// (and with it the input method) is on only while a text input has focus,
// so W, A, S, D steer the stick otherwise. Text being composed is shown
// under the focused input until it is typed.

#include <memory>

#include "engine/backends/sdl/SdlOverlay.h"

namespace engine {

class Node;
class SdlInput;
class UiInput;

class SdlUiBridge final : public SdlOverlay {
  public:
    explicit SdlUiBridge(SdlInput& input);
    ~SdlUiBridge() override;

    // Hands this frame's input to the interface under `root` (run right
    // after the input gathered its events).
    void Apply(Node& root);
    // Null until the first Apply.
    UiInput* Dispatcher() { return m_Ui.get(); }

    bool Visible() const override;
    void Draw(SdlCanvas& canvas) override;

  private:
    SdlInput& m_Input;
    Node* m_Root = nullptr;
    std::unique_ptr<UiInput> m_Ui;
    bool m_TextOn = true;  // SDL starts with text input on
};

}  // namespace engine
