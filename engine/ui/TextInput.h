#pragma once
// A one-line text input. It takes typed text while it has the keyboard focus
// (a click gives it focus), keeps at most `m_MaxLength` code points (0: no
// limit) and shows its text on its label.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Control.h"
#include "engine/ui/EventBindings.h"

namespace engine {

class Label;

class TextInput : public Control {
    ENGINE_COMPONENT(TextInput)
  public:
    int m_MaxLength = 0;
    Label* m_Label = nullptr;
    EventBindings m_OnChange;
    EventBindings m_OnSubmit;

    const std::string& Text() const { return m_Text; }
    // Replaces the text (cut to the limit); the caret goes to the end.
    void SetText(std::string_view text);
    // Inserts typed UTF-8 at the caret; malformed bytes and control characters are dropped.
    void Insert(std::string_view typed);
    // Removes the code point before the caret.
    void Backspace();
    void Submit();
    std::size_t Caret() const { return m_Caret; }  // in code points
    void SetCaret(std::size_t caret);
    bool IsFocused() const { return m_Focused; }

    bool TakesKeyboard() const override { return true; }
    void OnFocus(bool focused) override { m_Focused = focused; }
    void Start() override { SetText(std::string(m_Text)); }
    void DeclareFields(FieldBinder& binder) override;

  private:
    void Changed();
    void ShowText();

    std::string m_Text;
    std::size_t m_Caret = 0;
    bool m_Focused = false;
};

}  // namespace engine
