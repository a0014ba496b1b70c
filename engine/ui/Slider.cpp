/*
 * Turns a drag position into a value from 0 to 1 and shows it through the fill and the thumb.
 * OnDrag and code both go through SetValue, which updates the visuals before running the
 * listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace engine {

float ValueAlong(const Rect& rect, Vec2 position, bool vertical) {
    float length = vertical ? rect.size.y : rect.size.x;
    // A rectangle without length gives 0 instead of a division by zero.
    if (length <= 0.0f) return 0.0f;
    float along = vertical ? position.y - rect.Bottom() : position.x - rect.Left();
    return std::clamp(along / length, 0.0f, 1.0f);
}

void Slider::SetValue(float value) {
    // NaN fails the comparison with itself and becomes 0.
    value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (value == m_Value) {
        // m_Value is public and may have been written directly, so the visuals are refreshed even
        // without a change event.
        Show();
        return;
    }
    m_Value = value;
    Show();
    if (HasNode()) m_OnChange.Invoke(node());
}

void Slider::OnDrag(Vec2 position, Vec2 /*delta*/) {
    SetValue(ValueAlong(WorldRect(), position, false));
}

void Slider::Show() {
    if (m_Foreground != nullptr) m_Foreground->SetFillAmount(m_Value);
    // The thumb is placed from the centre: value 0.25 on a width of 200 gives x -50.
    if (m_Thumb != nullptr) m_Thumb->localPosition.x = (m_Value - 0.5f) * m_Size.x;
}

void Slider::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_Foreground", m_Foreground);
    binder.Field("m_Thumb", m_Thumb);
    binder.Value("m_Value", m_Value);
}

}  // namespace engine
