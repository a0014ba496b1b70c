#pragma once
// Touch and keyboard dispatch for the interface. The application feeds it
// the frame's touches in design space; it finds the top-most interactable
// control under a touch (drawing order, clip rectangles respected). A press
// released on the same control is a click; a finger that moves past the
// drag threshold scrolls the scroll view around the control instead (and
// cancels the click); sliders and scroll bars follow the finger themselves.
// A click on a text input gives it the keyboard; a click elsewhere takes it away.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Control;
class Input;
class Node;
class ScrollView;
class TextInput;

class UiInput {
  public:
    explicit UiInput(Node& root) : m_Root(root) {}

    // Hands this frame's touches and keys to the interface. Touches come in
    // screen pixels; `m_ToDesign` maps them (by default the interface camera
    // fitted to the screen size).
    void Feed(const Input& input);
    std::function<Vec2(Vec2 pixels, Vec2 screenSize)> m_ToDesign;

    // Touches in design space.
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    // Positive amounts turn the wheel away from the player.
    void Wheel(Vec2 position, float amount);

    // Keyboard: goes to the focused text input, if any.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();

    Control* HitTest(Vec2 position) const { return HitTestUnder(m_Root, position); }
    // The top-most interactable control under `position` in the tree under
    // `root`: where a touch there goes (TouchCheck asks the same).
    static Control* HitTestUnder(const Node& root, Vec2 position);
    TextInput* Focused() const;
    void SetFocus(TextInput* input);

    float m_DragThreshold = 8.0f;

  private:
    struct Press {
        int id = 0;
        Control* control = nullptr;
        ScrollView* scroll = nullptr;
        Vec2 start;
        Vec2 last;
        bool dragging = false;
    };
    // Controls may be destroyed between events; only trust live ones.
    bool Alive(const Control* control) const;
    Press* FindPress(int id);
    void PressNode(Control& control, bool pressed);

    Node& m_Root;
    std::vector<Press> m_Presses;
    TextInput* m_Focused = nullptr;
};

}  // namespace engine
