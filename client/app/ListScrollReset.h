#pragma once
// A pooled list's scroll reset. A refill starts a short countdown; the frame it
// runs out, the list's scroll view refits its bounds to the new contents and
// goes back to its start, and the countdown goes idle until the next refill.

#include "engine/ui/ScrollView.h"

namespace stylist {

inline constexpr float kScrollResetIdle = 1e9f;

// Lowers `countdown` by `deltaTime`; returns true on the frame it ran out.
inline bool TickScrollReset(float& countdown, float deltaTime, engine::ScrollView* view) {
    countdown -= deltaTime;
    if (countdown >= 0.0f) return false;
    countdown = kScrollResetIdle;
    if (view != nullptr) {
        view->UpdateScrollbars();
        view->SetScrollValue(0.0f);
    }
    return true;
}

}  // namespace stylist
