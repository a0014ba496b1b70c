#pragma once
// The on-screen stick that steers the own avatar. A touch on its base holds
// it; the knob follows that touch within `radius` pixels and `position` is
// the deflection, each axis -1..1. On devices with a keyboard the W, A, S, D
// keys drive it too. Screen positions here are pixels with the origin at the
// bottom left and y up, so that up on the screen is up in the town.

#include "engine/core/Types.h"
#include "engine/ui/Control.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

class UIJoystick : public engine::Control {
    ENGINE_COMPONENT(UIJoystick)
  public:
    static constexpr int kNoTouch = -10;

    // Set with the layout.
    engine::Sprite* joystickSprite = nullptr;
    engine::Vec2 position;
    bool isNormalize = false;
    bool isKeyboardEmulation = true;
    bool lastKeyboardInput = false;
    int touchId = kNoTouch;
    bool isPressed = false;
    bool isInitialized = false;
    // The stick's base: this component's own node.
    engine::Node* widget = nullptr;
    engine::Vec2 innerPosition;
    engine::Vec2 centerPosition;
    float radius = 1.0f;

    void Initialize();
    // The press handler: `touch` is the touch's id, `screen` its position.
    void OnPressTouch(bool pressed, int touch, engine::Vec2 screen);
    void EmulateKeyboard();
    void ClearPosition();
    void ApplyMovement();

    void OnPress(bool pressed) override;
    bool WantsDrag() const override { return true; }
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
    void Update() override;

  private:
    engine::Vec2 ScreenSize() const;
    engine::Vec2 DesignToScreen(engine::Vec2 design) const;
    engine::Vec2 ScreenToDesign(engine::Vec2 screen) const;
    bool m_Enabled = false;
};

}  // namespace stylist
