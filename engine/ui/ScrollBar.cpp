/*
 * Keeps a bar's value, thumb and scroll view in step. A drag or SetValue updates the thumb, then
 * the view, then the listeners, while the view reports back through ShowPosition, which does
 * neither of the last two.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine {

void ScrollBar::SetValue(float value) {
    value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    // An unchanged value stops here, so it neither scrolls the view nor runs m_OnChange.
    if (value == m_Value) return;
    // Stored before OnBarMoved, because the view reads m_Value from the bar.
    m_Value = value;
    Show();
    if (m_ScrollView != nullptr) m_ScrollView->OnBarMoved(*this);
    if (HasNode()) m_OnChange.Invoke(node());
}

void ScrollBar::SetBarSize(float size) {
    m_BarSize = size == size ? std::clamp(size, 0.0f, 1.0f) : 1.0f;
    Show();
}

void ScrollBar::ShowPosition(float value, float size) {
    m_Value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    SetBarSize(size);
}

void ScrollBar::OnDrag(Vec2 position, Vec2 /*delta*/) {
    float along = ValueAlong(WorldRect(), position, m_Vertical);
    // Vertical bars start at the top.
    SetValue(m_Vertical ? 1.0f - along : along);
}

void ScrollBar::Show() {
    if (m_Thumb == nullptr) return;
    float length = m_Vertical ? m_Size.y : m_Size.x;
    // The thumb's centre can move only by what its own length leaves free. With length 200 and
    // size 0.25, travel is 150; at value 0 a vertical thumb sits at y 75.
    float travel = length * (1.0f - m_BarSize);
    if (m_Vertical) {
        m_Thumb->localPosition.y = (0.5f - m_Value) * travel;
    } else {
        m_Thumb->localPosition.x = (m_Value - 0.5f) * travel;
    }
    if (Widget* thumb = m_Thumb->GetComponent<Widget>()) {
        (m_Vertical ? thumb->m_Size.y : thumb->m_Size.x) = length * m_BarSize;
    }
}

void ScrollBar::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_Thumb", m_Thumb);
    binder.Field("m_ScrollView", m_ScrollView);
    binder.Value("m_Value", m_Value);
    binder.Value("m_BarSize", m_BarSize);
    binder.Value("m_Vertical", m_Vertical);
}

}  // namespace engine
