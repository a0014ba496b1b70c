/*
 * Maps linear progress to eased progress with polynomial curves that start at 0 and end at 1.
 */
#include "engine/ui/Easing.h"

#include <algorithm>

namespace engine {

float Evaluate(Ease curve, float t) {
    // Clamping first keeps an overshooting timer from running past the end value.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return t * t;
        case Ease::EaseOutQuad:
            return t * (2.0f - t);
        case Ease::EaseInOutQuad:
            // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::EaseInCubic:
            return t * t * t;
        case Ease::EaseOutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::EaseInOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::EaseInQuart:
            return t * t * t * t;
        case Ease::EaseOutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::EaseInOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
    }
    // Reached only for a value that is no named curve, which is then treated as linear.
    return t;
}

}  // namespace engine
