#include "engine/ui/Label.h"

#include <atomic>

namespace engine {

Label::UniqueId::UniqueId() {
    static std::atomic<std::uint64_t> next{1};
    value = next.fetch_add(1);
}

Label::Look Label::CurrentLook() const {
    return Look{m_Text, m_FontSize, m_Alignment, m_Color, WrapWidth()};
}

std::uint64_t Label::Revision() const {
    // The fields are public (the layout and the game set them directly), so
    // the revision follows what is there rather than which setter ran.
    Look now = CurrentLook();
    if (!m_RevisionValid || !(now == m_SeenLook)) {
        m_SeenLook = std::move(now);
        ++m_Revision;
        m_RevisionValid = true;
    }
    return m_Revision;
}

const std::vector<TextRun>& Label::Runs() const {
    if (!m_RunsValid || m_RunsText != m_Text || !(m_RunsColor == m_Color)) {
        m_Runs = ParseColorMarkup(m_Text, m_Color);
        m_RunsText = m_Text;
        m_RunsColor = m_Color;
        m_RunsValid = true;
    }
    return m_Runs;
}

void Label::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Value("m_Text", m_Text);
    binder.Value("m_FontSize", m_FontSize);
    binder.Value("m_Wrap", m_Wrap);
}

}  // namespace engine
