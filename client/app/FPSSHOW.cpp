#include "client/app/FPSSHOW.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

namespace stylist {

void FPSSHOW::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_Text", m_Text);
}

void FPSSHOW::Update() {
    const engine::Time* time = GetTime();
    if (time == nullptr) return;
    // Wall-clock frame time: what the player sees, not the game's fixed step.
    const float frame = time->unscaledDeltaTime > 0.0f ? time->unscaledDeltaTime : time->deltaTime;
    if (!(frame > 0.0f)) return;
    m_Smoothed = m_Smoothed > 0.0f ? m_Smoothed + (frame - m_Smoothed) * kSmoothing : frame;
    if (m_Text != nullptr) m_Text->SetText(engine::Format(kFormat, 1.0 / static_cast<double>(m_Smoothed)));
}

}  // namespace stylist
