/*
 * Turns touches, the wheel and keys into calls on controls. A press remembers its control and the
 * scroll view around it from touch down to release; in between it either feeds a control that
 * wants drags or, past the threshold, becomes a scroll that cancels the click. Stored pointers are
 * looked up in the tree before use, since handlers may destroy nodes between events. Keyboard
 * input goes to the focused text input, which changes on a click or on a touch that hits nothing.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

bool Contains(const Node& node, const Component* wanted) {
    for (const auto& component : node.Components()) {
        // Compares addresses without reading `wanted`, which may point to a component that has
        // been destroyed.
        if (component.get() == wanted) return true;
    }
    for (const auto& child : node.Children()) {
        if (Contains(*child, wanted)) return true;
    }
    return false;
}

ScrollView* ScrollViewAround(Node& node) {
    for (Node* n = &node; n != nullptr; n = n->Parent()) {
        // The search starts at the node itself, so a touch on the view's own node scrolls it too.
        // A disabled view is skipped in favour of an enabled one further out.
        if (auto* view = n->GetComponent<ScrollView>(); view != nullptr && view->enabled) return view;
    }
    return nullptr;
}

}  // namespace

void UiInput::Feed(const Input& input) {
    Vec2 screen = input.ScreenSize();
    for (const Touch& touch : input.Touches()) {
        Vec2 at = m_ToDesign ? m_ToDesign(touch.position, screen)
                             : Camera{}.ToDesign(touch.position, static_cast<int>(screen.x),
                                                 static_cast<int>(screen.y));
        switch (touch.phase) {
            case TouchPhase::Began:
                PointerDown(touch.id, at);
                break;
            case TouchPhase::Moved:
                PointerMove(touch.id, at);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(touch.id, at);
                break;
        }
    }
    // Text goes in before the keys are handled, so when both arrive in one frame, Enter submits
    // the text including what was just typed.
    if (std::string typed = input.TypedText(); !typed.empty()) TypeText(typed);
    if (input.KeyDown(Key::Backspace)) Backspace();
    if (input.KeyDown(Key::Enter)) Submit();
}

Control* UiInput::HitTestUnder(const Node& root, Vec2 position) {
    auto accept = [](const Component& component) {
        const auto* control = dynamic_cast<const Control*>(&component);
        return control != nullptr && control->IsInteractable();
    };
    std::vector<OrderedItem> items = CollectInDrawOrder(root, accept);
    // The last drawn is on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The cast relies on `accept`, which let through nothing but controls.
        const auto* control = static_cast<const Control*>(it->component);
        if (it->clipped && !it->clip.Contains(position)) continue;
        if (control->HitRect().Contains(position)) return const_cast<Control*>(control);
    }
    return nullptr;
}

bool UiInput::Alive(const Control* control) const {
    return control != nullptr && Contains(m_Root, control);
}

UiInput::Press* UiInput::FindPress(int id) {
    for (Press& press : m_Presses) {
        if (press.id == id) return &press;
    }
    return nullptr;
}

void UiInput::PressNode(Control& control, bool pressed) {
    // A node can carry several controls, such as a button and a toggle, and they show the press
    // together.
    for (const auto& component : control.node().Components()) {
        if (auto* other = dynamic_cast<Control*>(component.get())) other->OnPress(pressed);
    }
}

void UiInput::PointerDown(int id, Vec2 position) {
    // A press left over under the same id is dropped, so an id has at most one entry and FindPress
    // is unambiguous.
    m_Presses.erase(
        std::remove_if(m_Presses.begin(), m_Presses.end(), [&](const Press& p) { return p.id == id; }),
        m_Presses.end());
    Control* control = HitTest(position);
    if (control == nullptr) {
        // Touching empty space takes the focus away at once; touching a control leaves it until
        // the release.
        SetFocus(nullptr);
        return;
    }
    Press press{id, control, ScrollViewAround(control->node()), position, position, false};
    m_Presses.push_back(press);
    PressNode(*control, true);
    // Reports the touch point with no movement, so a slider can react before the finger moves.
    if (control->WantsDrag()) control->OnDrag(position, {});
}

void UiInput::PointerMove(int id, Vec2 position) {
    Press* press = FindPress(id);
    if (press == nullptr) return;
    if (!Alive(press->control)) {
        // The press outlives its control: the scroll view may still be there to take the drag.
        press->control = nullptr;
    }
    Vec2 delta = position - press->last;
    press->last = position;
    if (press->control != nullptr && press->control->WantsDrag()) {
        press->control->OnDrag(position, delta);
        return;
    }
    if (press->scroll == nullptr || !Alive(press->scroll)) return;
    if (!press->dragging) {
        Vec2 moved = position - press->start;
        // With the threshold at 8, a move of (3, 4) is 5 long and does nothing; at (6, 8) the
        // length is 10, and the whole (6, 8) is scrolled in that step.
        if (std::hypot(moved.x, moved.y) < m_DragThreshold) return;
        press->dragging = true;
        // Releases the pressed look now, because PointerUp returns early for a press that turned
        // into a drag.
        if (press->control != nullptr) PressNode(*press->control, false);
        delta = moved;  // the movement below the threshold counts too
    }
    press->scroll->Scroll(delta);
}

void UiInput::PointerUp(int id, Vec2 position) {
    Press* found = FindPress(id);
    if (found == nullptr) return;
    // Copied because the erase below invalidates `found`, and the press is gone from the list
    // before any handler runs.
    Press press = *found;
    m_Presses.erase(m_Presses.begin() + (found - m_Presses.data()));
    if (press.dragging || !Alive(press.control)) return;
    Control& control = *press.control;
    PressNode(control, false);
    Control* under = HitTest(position);
    // A release over another node ends the press without a click and leaves the focus alone.
    if (under == nullptr || &under->node() != &control.node()) return;
    // Focus first, so that a click handler sees where the keyboard went.
    auto* input = dynamic_cast<TextInput*>(&control);
    // For a control that is not a text input the cast gives null, which clears the focus.
    SetFocus(input);
    // Every control on the node takes the click (a toggle with a button on it).
    std::vector<Control*> controls;
    for (const auto& component : control.node().Components()) {
        if (auto* c = dynamic_cast<Control*>(component.get()); c != nullptr && c->IsInteractable()) {
            // Gathered before any click runs, since a handler may change the node's components
            // during the loop; the check before each click skips those destroyed by an earlier
            // one.
            controls.push_back(c);
        }
    }
    for (Control* c : controls) {
        if (Alive(c)) c->OnClick();
    }
}

void UiInput::Wheel(Vec2 position, float amount) {
    Control* control = HitTest(position);
    if (control == nullptr) return;
    if (ScrollView* view = ScrollViewAround(control->node())) view->Wheel(amount);
}

TextInput* UiInput::Focused() const {
    return Alive(m_Focused) ? m_Focused : nullptr;
}

void UiInput::SetFocus(TextInput* input) {
    TextInput* current = Focused();
    // Focusing the same input again sends no events. An input that has been destroyed counts as
    // null here and gets no OnFocus(false).
    if (current == input) return;
    if (current != nullptr) current->OnFocus(false);
    m_Focused = input;
    if (input != nullptr) input->OnFocus(true);
}

void UiInput::TypeText(std::string_view utf8) {
    if (TextInput* input = Focused()) input->Insert(utf8);
}

void UiInput::Backspace() {
    if (TextInput* input = Focused()) input->Backspace();
}

void UiInput::Submit() {
    if (TextInput* input = Focused()) input->Submit();
}

}  // namespace engine
