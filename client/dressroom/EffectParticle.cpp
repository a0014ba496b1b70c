/*
 * Animates one particle by computing its pose afresh from its age, period and phase. Update adds
 * the frame time and Restart sets the age to zero; both end in Apply, which writes the node's
 * position and the renderer's size and alpha. Nothing is accumulated except the age, so a pose
 * depends on no earlier frame.
 */
#include "client/dressroom/EffectParticle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace stylist {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Side to side, in canvas units, of a rising or falling particle.
constexpr float kSway = 12.0f;
// The share of a cycle over which a travelling particle fades in, and out.
constexpr float kFade = 0.2f;

}  // namespace

bool EffectParticle::ParseMotion(std::string_view name, Motion& out) {
    if (name == "twinkle") {
        out = Motion::Twinkle;
    } else if (name == "rise") {
        out = Motion::Rise;
    } else if (name == "fall") {
        out = Motion::Fall;
    } else if (name == "glow") {
        out = Motion::Glow;
    } else {
        return false;
    }
    return true;
}

void EffectParticle::Restart() {
    m_Age = 0.0;
    Apply();
}

void EffectParticle::Update() {
    const engine::Time* time = GetTime();
    m_Age += time != nullptr ? time->deltaTime : 0.0;
    Apply();
}

void EffectParticle::Apply() {
    if (!HasNode()) return;
    // With a period of 2, an age of 3 and a phase of 0.25, cycle is 1.75 and f is 0.75. A period
    // of zero or less holds the particle at its phase.
    const double cycle = (m_Period > 0.0f ? m_Age / m_Period : 0.0) + m_Phase;
    const auto f = static_cast<float>(cycle - std::floor(cycle));
    // 0 at the start and end of a cycle, 1 halfway.
    const float wave = 0.5f - 0.5f * std::cos(kTau * f);
    engine::Vec2 position = m_Home;
    float scale = 1.0f;
    float alpha = 1.0f;
    switch (m_Motion) {
        case Motion::Twinkle:
            // Scale runs from 0.6 to 1.1 and alpha from 0.25 to 1, both peaking halfway through
            // the cycle.
            scale = 0.6f + 0.5f * wave;
            alpha = 0.25f + 0.75f * wave;
            break;
        case Motion::Glow:
            alpha = 0.55f + 0.45f * wave;
            break;
        case Motion::Rise:
        case Motion::Fall: {
            // The path is centred on the home position: a travel of 100 goes from -50 to 50.
            const float along = m_Travel * (f - 0.5f);
            // Two full swings per cycle; the added phase keeps particles from swaying in step.
            position.x += kSway * std::sin(kTau * (2.0f * f + m_Phase));
            position.y += m_Motion == Motion::Rise ? along : -along;
            // At f = 0.1 alpha is 0.5. It reaches 0 at both ends, which hides the jump back to the
            // start.
            alpha = std::clamp(std::min(f, 1.0f - f) / kFade, 0.0f, 1.0f);
            break;
        }
    }
    node().localPosition = position;
    if (auto* renderer = node().GetComponent<engine::SpriteRenderer>()) {
        // Scaled from the stored size, not the renderer's current one, or the factor would
        // compound from frame to frame.
        renderer->m_Size = {m_Size.x * scale, m_Size.y * scale};
        renderer->m_Color.a = alpha;
    }
}

}  // namespace stylist
