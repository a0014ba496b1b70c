#pragma once
// Whether a finger can reach a control, and where: the centre of its visible
// touch area (its touch rectangle inside its scroll view's clip and the
// 640 x 960 screen), where the dispatcher's hit test must find the control
// itself. Automation touches there; the screen check asks why not.
//
// A control no finger reaches is hidden (itself or an ancestor), disabled,
// has no touch area, is clipped away by its scroll view, lies off the screen,
// or is covered there by another control: a modal window's dim, a panel of
// higher depth, a full-screen blocker. A blocker counts while its node is
// active, also while its panel is not drawn yet (alpha 0, as the loading
// panel waits before it shows).

#include <string>

#include "engine/core/Types.h"

namespace engine {

class Control;
class Node;

struct TouchSpot {
    Vec2 at;              // design space
    std::string problem;  // empty when a touch at `at` reaches the control
    bool Reachable() const { return problem.empty(); }
};

// `root` is the tree the dispatcher hit-tests; null: the control's top-most
// ancestor (the scene root).
TouchSpot FindTouchSpot(const Control& control, const Node* root = nullptr);
// Empty when a finger reaches the control, else why not, naming it and
// what stands in the way ("'Window/Save' is covered by 'MessageBox/Dim' ...").
std::string WhyNotTouchable(const Control& control, const Node* root = nullptr);
// The control a touch on `node` is for: its button if it has one (a toggle
// with a button takes the click on both), else its first control; null for none.
const Control* TouchControlOf(const Node& node);

}  // namespace engine
