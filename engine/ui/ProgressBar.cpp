#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/ui/Sprite.h"

namespace engine {

void ProgressBar::SetValue(float value) {
    // NaN (e.g. 0/0 from a counter with no maximum) shows an empty bar.
    m_Value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (m_Foreground != nullptr) m_Foreground->SetFillAmount(m_Value);
}

void ProgressBar::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_Foreground", m_Foreground);
    binder.Value("m_Value", m_Value);
}

}  // namespace engine
