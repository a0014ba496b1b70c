/*
 * Keeps a number between two ends and mirrors it in a label. The layout supplies the ends, the
 * first value and the mark; Start settles a reversed range and shows the first text. Clicks and
 * outside callers both go through SetValue, which keeps number and label in step.
 */
#include "client/profile/NumberChooser.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/ui/Label.h"

namespace stylist {

void NumberChooser::BindOps() {
    ops.On("ClickPrev", [this] { ClickPrev(); });
    ops.On("ClickNext", [this] { ClickNext(); });
}

void NumberChooser::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_Label", m_Label);
    binder.Value("m_Min", m_Min);
    binder.Value("m_Max", m_Max);
    binder.Value("m_Value", m_Value);
    binder.Value("m_LowestMark", m_LowestMark);
}

void NumberChooser::Start() {
    if (m_Max < m_Min) {
        base::LogWarning("NumberChooser: highest choice ", m_Max, " is below the lowest ", m_Min,
                           "; only the lowest is offered");
        m_Max = m_Min;
    }
    SetValue(m_Value);
}

void NumberChooser::ClickPrev() {
    if (m_Value > m_Min) SetValue(m_Value - 1);
}

void NumberChooser::ClickNext() {
    if (m_Value < m_Max) SetValue(m_Value + 1);
}

void NumberChooser::SetValue(int value) {
    // std::clamp needs its upper bound to be no lower than its lower one, and this can be called
    // before Start has settled the range; hence the inner max. With ends 1 and 12, 15 becomes 12.
    m_Value = std::clamp(value, m_Min, std::max(m_Min, m_Max));
    if (m_Label != nullptr) m_Label->SetText(TextOf(m_Value));
}

std::string NumberChooser::TextOf(int value) const {
    return (value == m_Min ? m_LowestMark : std::string()) + std::to_string(value);
}

}  // namespace stylist
