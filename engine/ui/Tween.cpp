/*
 * Steps a value along an easing curve by the scene's frame time. Play resets the clock and the
 * value without calling back; the first report comes with the next step.
 */
#include "engine/ui/Tween.h"

#include "engine/core/Scene.h"

namespace engine {

void Tween::Play() {
    m_Elapsed = 0.0f;
    m_Current = m_From;
    m_Playing = true;
}

void Tween::Advance(float seconds) {
    if (!m_Playing) return;
    m_Elapsed += seconds;
    // A zero or negative duration finishes on the first step and keeps the division below from
    // running.
    bool done = m_Duration <= 0.0f || m_Elapsed >= m_Duration;
    float t = done ? 1.0f : m_Elapsed / m_Duration;
    m_Current = done ? m_To : m_From + (m_To - m_From) * Evaluate(m_Curve, t);
    if (done) m_Playing = false;
    // Callbacks last: they may restart or stop this tween.
    if (m_OnUpdate) m_OnUpdate(m_Current);
    if (done && m_OnFinished) m_OnFinished();
}

void Tween::Update() {
    if (Scene* scene = GetScene()) Advance(scene->GetTime().deltaTime);
}

}  // namespace engine
