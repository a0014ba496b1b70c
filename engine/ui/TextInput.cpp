/*
 * Edits one line of UTF-8 text around a caret counted in code points. Incoming text is sanitized
 * and cut to the limit before it is stored; a real change then refreshes the label and runs the
 * change bindings, in that order. Positions are turned into byte offsets before the string is cut
 * or edited.
 */
#include "engine/ui/TextInput.h"

#include "base/Utf8.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace engine {

void TextInput::SetText(std::string_view text) {
    std::string clean = base::Utf8Sanitize(text);
    if (m_MaxLength > 0) clean.resize(base::Utf8Offset(clean, static_cast<std::size_t>(m_MaxLength)));
    // Set before the comparison, so the caret goes to the end even for unchanged text, which
    // refreshes the label without a change event.
    m_Caret = base::Utf8Length(clean);
    if (clean == m_Text) {
        ShowText();
        return;
    }
    m_Text = std::move(clean);
    Changed();
}

void TextInput::Insert(std::string_view typed) {
    std::string clean = base::Utf8Sanitize(typed);
    if (m_MaxLength > 0) {
        std::size_t have = base::Utf8Length(m_Text);
        // With a limit of 5 and 3 code points present, room is 2 and typing "abc" inserts "ab".
        // Text already at or over the limit gives 0 instead of an unsigned wrap-around.
        std::size_t room = have >= static_cast<std::size_t>(m_MaxLength) ? 0 : m_MaxLength - have;
        clean.resize(base::Utf8Offset(clean, room));
    }
    if (clean.empty()) return;
    m_Text.insert(base::Utf8Offset(m_Text, m_Caret), clean);
    m_Caret += base::Utf8Length(clean);
    Changed();
}

void TextInput::Backspace() {
    if (m_Caret == 0) return;
    std::size_t from = base::Utf8Offset(m_Text, m_Caret - 1);
    std::size_t to = base::Utf8Offset(m_Text, m_Caret);
    m_Text.erase(from, to - from);
    --m_Caret;
    Changed();
}

void TextInput::Submit() {
    if (HasNode()) m_OnSubmit.Invoke(node());
}

void TextInput::SetCaret(std::size_t caret) {
    std::size_t count = base::Utf8Length(m_Text);
    m_Caret = caret > count ? count : caret;
}

void TextInput::Changed() {
    ShowText();
    if (HasNode()) m_OnChange.Invoke(node());
}

void TextInput::ShowText() {
    if (m_Label != nullptr) m_Label->SetText(m_Text);
}

void TextInput::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_Label", m_Label);
    binder.Value("m_MaxLength", m_MaxLength);
    binder.Value("m_Text", m_Text);
}

}  // namespace engine
