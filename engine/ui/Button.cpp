/*
 * Keeps a button's target sprite in step with its enabled and pressed state. Setters and press
 * events change the state first and then call ApplyState, which chooses the sprite name.
 */
#include "engine/ui/Button.h"

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Button::SetEnabled(bool isEnabled) {
    m_IsEnabled = isEnabled;
    if (!isEnabled) m_Pressed = false;
    ApplyState();
}

void Button::SetNormalSprite(std::string_view name) {
    m_NormalSprite = name;
    ApplyState();
}

bool Button::Click() {
    if (!HasNode() || !IsInteractable()) return false;
    m_OnClick.Invoke(node());
    return true;
}

void Button::OnPress(bool pressed) {
    // A press on a button that takes no input is stored as not pressed.
    m_Pressed = pressed && IsInteractable();
    ApplyState();
}

// Disabled wins over pressed, and a state without its own sprite name falls back to the normal
// one. If that is empty too, the sprite keeps what it shows.
void Button::ApplyState() {
    Sprite* sprite = m_TargetSprite;
    if (sprite == nullptr && HasNode()) sprite = node().GetComponent<Sprite>();
    if (sprite == nullptr) return;
    const std::string* name = &m_NormalSprite;
    if (!m_IsEnabled && !m_DisabledSprite.empty()) {
        name = &m_DisabledSprite;
    } else if (m_Pressed && !m_PressedSprite.empty()) {
        name = &m_PressedSprite;
    }
    if (!name->empty()) sprite->SetSpriteName(*name);
}

void Button::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_TargetSprite", m_TargetSprite);
    binder.Value("m_IsEnabled", m_IsEnabled);
    binder.Value("m_NormalSprite", m_NormalSprite);
    binder.Value("m_PressedSprite", m_PressedSprite);
    binder.Value("m_DisabledSprite", m_DisabledSprite);
}

}  // namespace engine
