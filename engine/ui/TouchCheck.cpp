/*
 * Finds the point where a touch reaches a control, or a message saying why none does. The checks
 * run from simple causes to geometric ones: active nodes, interactable state, touch area, clip,
 * screen, and last the dispatcher's own hit test at the centre of what is still visible. The first
 * failure ends the search, so a message reports one cause.
 */
#include "engine/ui/TouchCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

const Node& TopOf(const Node& node) {
    const Node* top = &node;
    while (top->Parent() != nullptr) top = top->Parent();
    return *top;
}

// A node as a message names it: its path below the root.
std::string Named(const Node& node, const Node& root) {
    const std::string path = node.PathFrom(root);
    return "'" + (path.empty() ? node.Name() : path) + "'";
}

std::string Number(float value) {
    std::ostringstream out;
    // Rounds to one decimal: 12.34 becomes 123 and prints as 12.3, while 5.0 prints as 5.
    out << std::round(value * 10.0f) / 10.0f;
    return out.str();
}

// Screen pixels (origin top left, y down), as `touch` takes them.
std::string ScreenPoint(Vec2 design) {
    // Moves the origin from the centre to the top left and flips y: on a 640 x 960 design, (100,
    // 200) becomes (420, 280).
    return "(" + Number(design.x + kDesignWidth * 0.5f) + ", " + Number(kDesignHeight * 0.5f - design.y) +
           ")";
}

// The overlap of two rectangles, if it has an area.
std::optional<Rect> Overlap(const Rect& a, const Rect& b) {
    const Rect both = Intersect(a, b);
    // Rectangles that merely share an edge have a zero side and count as no overlap; the negated
    // tests also turn away NaN sizes.
    if (!(both.size.x > 0.0f) || !(both.size.y > 0.0f)) return std::nullopt;
    return both;
}

// What covers a spot, with the panel it belongs to when that says why.
std::string Covering(const Control& cover, const Node& root) {
    std::string text = "covered by " + Named(cover.node(), root);
    for (const Node* n = &cover.node(); n != nullptr; n = n->Parent()) {
        const auto* panel = n->GetComponent<Panel>();
        // A disabled panel is passed over, so the message names the nearest enabled one above the
        // covering control.
        if (panel == nullptr || !panel->enabled) continue;
        text += " (panel " + Named(*n, root) + " at depth " + std::to_string(panel->m_Depth);
        if (panel->m_Alpha <= 0.0f) text += ", blocking before it is drawn";
        text += ")";
        break;
    }
    return text;
}

}  // namespace

const Control* TouchControlOf(const Node& node) {
    if (const auto* button = node.GetComponent<Button>()) return button;
    return node.GetComponent<Control>();
}

TouchSpot FindTouchSpot(const Control& control, const Node* root) {
    const Node& node = control.node();
    const Node& top = root != nullptr ? *root : TopOf(node);
    const std::string name = Named(node, top);
    TouchSpot spot;
    // Early returns keep this centre as the position; it is replaced once the visible part is
    // known.
    spot.at = control.HitRect().center;

    // The walk continues past `root` to the top of the tree and names the first inactive node it
    // meets.
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (n->ActiveSelf()) continue;
        spot.problem =
            n == &node ? name + " is hidden" : name + " is hidden: " + Named(*n, top) + " is hidden";
        return spot;
    }
    if (!control.IsInteractable()) {
        spot.problem = name + " is disabled";
        return spot;
    }
    const Rect hit = control.HitRect();
    if (!(hit.size.x > 0.0f) || !(hit.size.y > 0.0f)) {
        spot.problem = name + " has no touch area (" + Number(hit.size.x) + " x " + Number(hit.size.y) + ")";
        return spot;
    }
    // The clip the hit test applies to this control: its panel's (a scroll view's).
    const std::vector<OrderedItem> items =
        CollectInDrawOrder(top, [&](const Component& component) { return &component == &control; });
    // The filter accepts this control alone, so the first item, if there is one, carries its clip.
    if (items.empty()) {
        spot.problem = name + " takes no touches (not under the root or not enabled)";
        return spot;
    }
    Rect visible = hit;
    if (items.front().clipped) {
        const std::optional<Rect> inside = Overlap(hit, items.front().clip);
        if (!inside) {
            spot.problem = name + " is clipped away by its scroll view";
            return spot;
        }
        visible = *inside;
    }
    const Rect screen{{0.0f, 0.0f}, {kDesignWidth, kDesignHeight}};
    const std::optional<Rect> onScreen = Overlap(visible, screen);
    if (!onScreen) {
        spot.problem =
            name + " lies outside the 640 x 960 screen (its centre at " + ScreenPoint(hit.center) + ")";
        return spot;
    }
    // A control 100 wide centred at x 300 spans 250 to 350. The screen ends at 320, so the visible
    // part is 250 to 320 and the touch goes to 285, not 300.
    spot.at = onScreen->center;
    const Control* under = UiInput::HitTestUnder(top, spot.at);
    if (under == nullptr) {
        spot.problem = name + " takes no touch at " + ScreenPoint(spot.at);
    } else if (&under->node() != &node) {
        spot.problem = name + " is " + Covering(*under, top) + " at " + ScreenPoint(spot.at);
    }
    return spot;
}

std::string WhyNotTouchable(const Control& control, const Node* root) {
    return FindTouchSpot(control, root).problem;
}

}  // namespace engine
