/*
 * Adds a sprite name and a fill amount, limited to 0 to 1 by its setter, to the widget's bound
 * fields.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

void Sprite::SetFillAmount(float amount) {
    m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Sprite::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Value("m_SpriteName", m_SpriteName);
    binder.Value("m_FillAmount", m_FillAmount);
}

}  // namespace engine
