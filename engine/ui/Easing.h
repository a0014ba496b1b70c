#pragma once
// Easing curves (Penner's equations) over t from 0 to 1.

namespace engine {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
};

// The eased progress for `t` (clamped to 0..1).
float Evaluate(Ease curve, float t);

}  // namespace engine
