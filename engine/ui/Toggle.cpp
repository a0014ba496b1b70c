/*
 * Switches a toggle, its check mark and the rest of its group. The new value is stored first, then
 * the group is cleared across the whole tree, and the toggle's own change event comes last, so the
 * others have already reported switching off.
 */
#include "engine/ui/Toggle.h"

#include <vector>

#include "engine/core/Node.h"

namespace engine {

void Toggle::Set(bool value) {
    if (m_Value == value) return;
    m_Value = value;
    ShowCheckmark();
    if (value && m_Group != 0 && HasNode()) {
        Node* root = &node();
        while (root->Parent() != nullptr) root = root->Parent();
        std::vector<Toggle*> toggles;
        root->GetComponentsInChildren(toggles);
        for (Toggle* other : toggles) {
            // Set(false) skips the group search, so this goes one level deep; toggles that are
            // already off return without an event.
            if (other != this && other->m_Group == m_Group) other->Set(false);
        }
    }
    if (HasNode()) m_OnChange.Invoke(node());
}

void Toggle::OnClick() {
    if (m_Group != 0 && m_Value) return;  // a choice cannot be un-chosen
    Set(!m_Value);
}

void Toggle::ShowCheckmark() {
    if (m_Checkmark != nullptr) m_Checkmark->SetActive(m_Value);
}

void Toggle::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_Checkmark", m_Checkmark);
    binder.Value("m_Value", m_Value);
    binder.Value("m_Group", m_Group);
}

}  // namespace engine
