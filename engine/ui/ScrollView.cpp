/*
 * Scrolls by moving the view's own node along one axis and shifting the panel's clip the opposite
 * way. Each change captures the resting position once, takes the allowed offsets from Range,
 * writes the new offset through Apply and then updates the bar through SyncBars. Bounds are
 * measured afresh on each call, so changed contents count at the next scroll or sync.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"

namespace engine {
namespace {

Rect Union(const Rect& a, const Rect& b) {
    float left = std::min(a.Left(), b.Left());
    float right = std::max(a.Right(), b.Right());
    float bottom = std::min(a.Bottom(), b.Bottom());
    float top = std::max(a.Top(), b.Top());
    return Rect{{(left + right) * 0.5f, (bottom + top) * 0.5f}, {right - left, top - bottom}};
}

void AddBounds(const Node& node, Rect& out, bool& any) {
    // An inactive node hides its whole subtree, whereas a widget that isn't drawn is skipped alone
    // and the node's children still count.
    if (!node.ActiveSelf()) return;
    for (const auto& component : node.Components()) {
        const auto* widget = dynamic_cast<const Widget*>(component.get());
        if (widget == nullptr || !widget->IsDrawn()) continue;
        Rect rect = widget->WorldRect();
        out = any ? Union(out, rect) : rect;
        any = true;
    }
    for (const auto& child : node.Children()) AddBounds(*child, out, any);
}

}  // namespace

void ScrollView::Start() {
    CaptureBase();
    SyncBars();
}

void ScrollView::CaptureBase() {
    // Runs once, because after scrolling localPosition already contains the offset and would be a
    // wrong base.
    if (m_HasBase || !HasNode()) return;
    m_HasBase = true;
    m_BasePosition = node().localPosition;
    if (Panel* panel = node().GetComponent<Panel>()) m_BaseClipOffset = panel->m_ClipOffset;
    m_Offset = {};
}

Rect ScrollView::ViewRect() const {
    if (HasNode()) {
        if (Panel* panel = node().GetComponent<Panel>(); panel != nullptr && panel->m_Clipping) {
            return panel->WorldClipRect();
        }
    }
    Rect rect = WorldRect();
    rect.center = rect.center - m_Offset;  // the widget rect moves with the contents
    return rect;
}

bool ScrollView::ContentBounds(Rect& out) const {
    bool any = false;
    if (!HasNode()) return false;
    // Starts at the children, so widgets on the scroll view's own node don't count as content.
    for (const auto& child : node().Children()) AddBounds(*child, out, any);
    return any;
}

void ScrollView::Range(float& start, float& end) const {
    Rect content;
    if (!ContentBounds(content)) {
        start = end = 0.0f;
        return;
    }
    // Taking the offset out makes the limits independent of the current scroll position.
    content.center = content.center - m_Offset;  // as laid out, before any scrolling
    Rect view = ViewRect();
    if (Vertical()) {
        start = view.Top() - m_Padding.y - content.Top();
        // With a view from 0 to 100 and content from -200 to 100, no padding, start is 0 and end
        // is 200. Content that fits gets end equal to start, so it can't scroll.
        end = std::max(start, view.Bottom() + m_Padding.y - content.Bottom());
    } else {
        start = view.Left() + m_Padding.x - content.Left();
        // Horizontal contents move left towards the end, so end is never above start: a view from
        // 0 to 100 with content from 0 to 300 gives 0 and -200.
        end = std::min(start, view.Right() - m_Padding.x - content.Right());
    }
}

void ScrollView::Apply() {
    if (!HasNode()) return;
    CaptureBase();
    // Computed from the base rather than added to the current position, so repeated calls don't
    // accumulate.
    node().localPosition = m_BasePosition + m_Offset;
    if (Panel* panel = node().GetComponent<Panel>()) panel->m_ClipOffset = m_BaseClipOffset - m_Offset;
}

float ScrollView::ScrollValue() const {
    float start = 0.0f;
    float end = 0.0f;
    Range(start, end);
    // Avoids dividing by zero when nothing can scroll. A negative range still works: offset -50
    // between 0 and -200 gives 0.25.
    if (start == end) return 0.0f;
    float at = Vertical() ? m_Offset.y : m_Offset.x;
    return std::clamp((at - start) / (end - start), 0.0f, 1.0f);
}

void ScrollView::SetScrollValue(float value) {
    CaptureBase();
    float start = 0.0f;
    float end = 0.0f;
    Range(start, end);
    value = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    (Vertical() ? m_Offset.y : m_Offset.x) = start + (end - start) * value;
    Apply();
    SyncBars();
}

void ScrollView::Scroll(Vec2 delta) {
    // Must come before the offset changes, since the first capture resets m_Offset to zero.
    CaptureBase();
    float start = 0.0f;
    float end = 0.0f;
    Range(start, end);
    float& at = Vertical() ? m_Offset.y : m_Offset.x;
    at += Vertical() ? delta.y : delta.x;
    // std::clamp needs its lower bound first, and horizontally that is end.
    at = std::clamp(at, std::min(start, end), std::max(start, end));
    Apply();
    SyncBars();
}

void ScrollView::Wheel(float amount) {
    // Turning the wheel away from the player goes back towards the start.
    if (Vertical()) {
        Scroll({0.0f, -amount * m_WheelStep});
    } else {
        Scroll({amount * m_WheelStep, 0.0f});
    }
}

void ScrollView::ResetPosition() {
    SetScrollValue(0.0f);
}

void ScrollView::UpdateScrollbars() {
    // A zero move still clamps the old offset to the new range and updates the bar.
    Scroll({});
}

void ScrollView::OnBarMoved(ScrollBar& bar) {
    if (m_SyncingBars) return;
    // Only the bar of the movement axis may scroll the view.
    if (&bar != (Vertical() ? m_VerticalBar : m_HorizontalBar)) return;
    SetScrollValue(bar.m_Value);
}

void ScrollView::SyncBars() {
    ScrollBar* bar = Vertical() ? m_VerticalBar : m_HorizontalBar;
    if (bar == nullptr) return;
    bar->m_ScrollView = this;
    Rect content;
    Rect view = ViewRect();
    float size = 1.0f;
    if (ContentBounds(content)) {
        float shown = Vertical() ? view.size.y : view.size.x;
        float total = Vertical() ? content.size.y : content.size.x;
        // A view 100 long over content 300 long gives a thumb a third of the bar; content that
        // fits keeps the full size of 1.
        if (total > shown && total > 0.0f) size = shown / total;
    }
    m_SyncingBars = true;
    bar->ShowPosition(ScrollValue(), size);
    m_SyncingBars = false;
}

void ScrollView::DeclareFields(FieldBinder& binder) {
    Widget::DeclareFields(binder);
    binder.Field("m_VerticalBar", m_VerticalBar);
    binder.Field("m_HorizontalBar", m_HorizontalBar);
    binder.Value("m_WheelStep", m_WheelStep);
    binder.Value("m_PaddingX", m_Padding.x);
    binder.Value("m_PaddingY", m_Padding.y);
}

}  // namespace engine
