#pragma once
// A widget that takes touches: buttons, toggles, sliders, scroll bars, text
// inputs and scroll views. The input dispatcher finds the top-most control
// under a touch and tells it what happened.

#include "engine/ui/Widget.h"

namespace engine {

class Control : public Widget {
  public:
    // A disabled component takes no touches.
    virtual bool IsInteractable() const { return enabled; }
    // The area that takes touches, in world space.
    virtual Rect HitRect() const { return WorldRect(); }
    // Controls that follow the finger (sliders, scroll bars) keep a drag for
    // themselves; for the others a drag scrolls the scroll view around them.
    virtual bool WantsDrag() const { return false; }
    virtual bool TakesKeyboard() const { return false; }

    virtual void OnPress(bool /*pressed*/) {}
    virtual void OnClick() {}
    virtual void OnDrag(Vec2 /*position*/, Vec2 /*delta*/) {}
    virtual void OnFocus(bool /*focused*/) {}
};

}  // namespace engine
