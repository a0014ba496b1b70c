/*
 * Turns a touch or the W, A, S, D keys into a stick deflection and moves the knob to match.
 * OnPress picks the touch that caused the event and OnPressTouch remembers its id; Update then
 * follows that id each frame until its release. Keys and touches both write innerPosition and let
 * ApplyMovement limit it and derive position from it. Initialize must have set the centre and
 * radius before that, so both input paths call it on first use.
 */
#include "client/town/UIJoystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Sprite.h"

namespace stylist {
namespace {

// Gives null when the component has no app or the platform has no input; callers then fall back to
// defaults.
const engine::Input* InputOf(const engine::Component& component) {
    engine::App* app = component.GetApp();
    return app != nullptr ? app->GetPlatform().input.get() : nullptr;
}

}  // namespace

void UIJoystick::DeclareFields(engine::FieldBinder& binder) {
    engine::Control::DeclareFields(binder);
    binder.Field("joystickSprite", joystickSprite);
    binder.Value("isNormalize", isNormalize);
    binder.Value("isKeyboardEmulation", isKeyboardEmulation);
}

engine::Vec2 UIJoystick::ScreenSize() const {
    const engine::Input* input = InputOf(*this);
    const engine::Vec2 size = input != nullptr ? input->ScreenSize() : engine::Vec2{};
    // Without input, or before the window has a size, the design size stands in. This keeps later
    // conversions from working with a zero width or height.
    if (size.x <= 0.0f || size.y <= 0.0f) return {engine::kDesignWidth, engine::kDesignHeight};
    return size;
}

engine::Vec2 UIJoystick::DesignToScreen(engine::Vec2 design) const {
    const engine::Vec2 size = ScreenSize();
    const engine::Vec2 pixels =
        engine::Camera{}.ToPixels(design, static_cast<int>(size.x), static_cast<int>(size.y));
    // Flips y, because the camera's pixels count down from the top: on a screen 1000 high, pixel y
    // 200 becomes 800.
    return {pixels.x, size.y - pixels.y};
}

// Reverse of DesignToScreen: y is flipped back to count from the top before the camera converts
// it.
engine::Vec2 UIJoystick::ScreenToDesign(engine::Vec2 screen) const {
    const engine::Vec2 size = ScreenSize();
    return engine::Camera{}.ToDesign({screen.x, size.y - screen.y}, static_cast<int>(size.x),
                                     static_cast<int>(size.y));
}

void UIJoystick::Start() {
    // Makes the setup run once even if Start is called again, so a later change to
    // isKeyboardEmulation is not overwritten.
    if (m_Enabled) return;
    m_Enabled = true;
    widget = HasNode() ? &node() : nullptr;
    // The base's size is the sprite's on the same node unless set here.
    if (widget != nullptr && m_Size.x <= 0.0f && m_Size.y <= 0.0f) {
        if (const auto* base = widget->GetComponent<engine::Sprite>()) m_Size = base->m_Size;
    }
    const engine::Input* input = InputOf(*this);
    if (input != nullptr && input->IsHandheld()) isKeyboardEmulation = false;
}

// Measures the base in screen pixels. It runs at the first press or keyboard frame, and the centre
// and radius are then kept, so a base that moves or a screen that changes size later needs another
// call.
void UIJoystick::Initialize() {
    if (widget == nullptr && HasNode()) widget = &node();
    if (widget != nullptr) centerPosition = DesignToScreen(widget->WorldPosition());
    const float height = m_Size.y * (HasNode() ? engine::WorldScale(node()).y : 1.0f);
    // Half the scaled height, converted from design units to pixels: a base 200 high at scale 1,
    // on a screen twice the design height, gives 200 * 0.5 * 2 = 200 pixels.
    radius = height * 0.5f * ScreenSize().y / engine::kDesignHeight;
    // A base without a size would divide by zero; one pixel keeps it usable.
    if (!(radius > 0.0f)) radius = 1.0f;
    isInitialized = true;
}

void UIJoystick::OnPress(bool pressed) {
    // The toolkit tells only pressed or released; the touch is the one that
    // began (or ended) on the base in this frame.
    const engine::Input* input = InputOf(*this);
    int id = 0;
    // Without input the press is reported as touch 0 at the centre of the base, which gives no
    // deflection when that is also the stored centre.
    engine::Vec2 at = DesignToScreen(HasNode() ? node().WorldPosition() : engine::Vec2{});
    if (input != nullptr) {
        // Best: a touch on the base in the phase asked for; then one on the
        // base; then one in that phase anywhere.
        const engine::TouchPhase wanted = pressed ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
        const engine::Vec2 size = ScreenSize();
        int best = 0;
        for (const engine::Touch& touch : input->Touches()) {
            const engine::Vec2 screen{touch.position.x, size.y - touch.position.y};
            const bool onBase = HitRect().Contains(ScreenToDesign(screen));
            // Base counts 2 and phase 1, so a touch scores 3 for both, 2 for the base alone and 1
            // for the phase alone. A score of 0 is never taken, and on a tie the earlier touch
            // stays.
            const int score = (onBase ? 2 : 0) + (touch.phase == wanted ? 1 : 0);
            if (score <= best) continue;
            best = score;
            id = touch.id;
            at = screen;
        }
    }
    OnPressTouch(pressed, id, at);
}

void UIJoystick::OnPressTouch(bool pressed, int touch, engine::Vec2 screen) {
    if (pressed) {
        if (!isInitialized) Initialize();
        touchId = touch;
        innerPosition = screen;
        ApplyMovement();
        isPressed = true;
        return;
    }
    // The release of another finger must not let go of the stick; only the id stored at the press
    // ends the hold.
    if (touch != touchId) return;
    touchId = kNoTouch;
    ClearPosition();
    isPressed = false;
}

void UIJoystick::Update() {
    // Keys come first, so while a touch holds the stick its position replaces what the keys set in
    // this frame.
    if (isKeyboardEmulation) EmulateKeyboard();
    if (!isPressed) return;
    if (const engine::Input* input = InputOf(*this)) {
        const engine::Vec2 size = ScreenSize();
        // If the held id is not in the list, innerPosition keeps its last value and the stick
        // stays where it was until a release arrives.
        for (const engine::Touch& touch : input->Touches()) {
            if (touch.id != touchId) continue;
            innerPosition = {touch.position.x, size.y - touch.position.y};
            break;
        }
    }
    ApplyMovement();
}

void UIJoystick::ApplyMovement() {
    engine::Vec2 offset = innerPosition - centerPosition;
    // Normalizing limits the knob to a circle, otherwise to a square. With radius 100 and offset
    // (100, 100), the circle gives a position of about (0.71, 0.71) and the square gives (1, 1).
    if (isNormalize) {
        const float length = std::hypot(offset.x, offset.y);
        if (length > radius) offset = offset * (radius / length);
    } else {
        offset.x = std::clamp(offset.x, -radius, radius);
        offset.y = std::clamp(offset.y, -radius, radius);
    }
    position = {offset.x / radius, offset.y / radius};
    innerPosition = centerPosition + offset;
    // The knob sits under that screen point; it is a child of the base.
    if (joystickSprite != nullptr && joystickSprite->HasNode()) {
        engine::Node& knob = joystickSprite->node();
        const engine::Node* parent = knob.Parent();
        const engine::Vec2 origin = parent != nullptr ? parent->WorldPosition() : engine::Vec2{};
        const engine::Vec2 scale = parent != nullptr ? engine::WorldScale(*parent) : engine::Vec2{1.0f, 1.0f};
        // The parent's scale is divided out because localPosition is multiplied by it again: 50
        // design units under a parent of scale 0.5 need a local 100. At scale zero the knob is
        // left where it is.
        if (scale.x != 0.0f && scale.y != 0.0f) {
            const engine::Vec2 world = ScreenToDesign(innerPosition) - origin;
            knob.localPosition = {world.x / scale.x, world.y / scale.y};
        }
    }
}

void UIJoystick::ClearPosition() {
    position = {};
    // With the finger point back on the centre, ApplyMovement computes a zero offset and moves the
    // knob home as well.
    innerPosition = centerPosition;
    ApplyMovement();
}

void UIJoystick::EmulateKeyboard() {
    if (!isInitialized) Initialize();
    const engine::Input* input = InputOf(*this);
    engine::Vec2 sum;
    if (input != nullptr) {
        if (input->KeyHeld(engine::Key::W)) sum = sum + engine::Vec2{0.0f, 1.0f};
        if (input->KeyHeld(engine::Key::S)) sum = sum + engine::Vec2{0.0f, -1.0f};
        if (input->KeyHeld(engine::Key::D)) sum = sum + engine::Vec2{1.0f, 0.0f};
        if (input->KeyHeld(engine::Key::A)) sum = sum + engine::Vec2{-1.0f, 0.0f};
    }
    const bool held = input != nullptr && (input->KeyHeld(engine::Key::W) || input->KeyHeld(engine::Key::S) ||
                                           input->KeyHeld(engine::Key::D) || input->KeyHeld(engine::Key::A));
    // Tests the keys rather than the sum, since W and S together add up to zero but still count as
    // held. The stick is centred once, on the first frame without keys; after that idle keys leave
    // it alone.
    if (!held) {
        if (lastKeyboardInput) ClearPosition();
        lastKeyboardInput = false;
        return;
    }
    // Places a virtual finger at the rim: W and D give (radius, radius), which ApplyMovement then
    // limits like a touch.
    innerPosition = centerPosition + sum * radius;
    ApplyMovement();
    lastKeyboardInput = true;
}

}  // namespace stylist
