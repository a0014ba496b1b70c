/*
 * Works out the world rectangle a panel clips to and combines it with those of the panels above
 * it. WorldClipRect scales and places one panel's own rectangle, and EffectiveClip walks up the
 * parents, narrowing the result with Intersect.
 */
#include "engine/ui/Panel.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    float left = std::max(a.Left(), b.Left());
    float right = std::min(a.Right(), b.Right());
    float bottom = std::max(a.Bottom(), b.Bottom());
    float top = std::min(a.Top(), b.Top());
    // For spans 0 to 10 and 20 to 30, left is 20 and right is 10; right becomes 20, giving width 0
    // rather than -10.
    if (right < left) right = left;
    if (top < bottom) top = bottom;
    return Rect{{(left + right) * 0.5f, (bottom + top) * 0.5f}, {right - left, top - bottom}};
}

void Panel::SetAlpha(float alpha) {
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

Rect Panel::WorldClipRect() const {
    if (!HasNode()) return m_ClipRect;
    Vec2 scale = WorldScale(node());
    Vec2 local = m_ClipRect.center + m_ClipOffset;
    Vec2 origin = node().WorldPosition();
    return Rect{{origin.x + local.x * scale.x, origin.y + local.y * scale.y},
                {m_ClipRect.size.x * scale.x, m_ClipRect.size.y * scale.y}};
}

bool Panel::EffectiveClip(Rect& out) const {
    bool clipped = false;
    if (!HasNode()) return false;
    for (const Node* n = &node(); n != nullptr; n = n->Parent()) {
        const Panel* panel = n->GetComponent<Panel>();
        if (panel == nullptr || !panel->m_Clipping) continue;
        Rect rect = panel->WorldClipRect();
        // The first clip found replaces whatever the caller left in out. Clips that don't meet
        // still return true, with a zero-size rectangle.
        out = clipped ? Intersect(out, rect) : rect;
        clipped = true;
    }
    return clipped;
}

void Panel::DeclareFields(FieldBinder& binder) {
    binder.Value("m_Alpha", m_Alpha);
    binder.Value("m_Depth", m_Depth);
    binder.Value("m_SortingOrder", m_SortingOrder);
    binder.Value("m_Clipping", m_Clipping);
}

}  // namespace engine
