#pragma once
// A drawing panel: its alpha multiplies everything beneath it, its depth
// orders it among the other panels, its sorting order is the drawing order
// sprite renderers inside it are raised by, and it may clip its contents to a
// rectangle (a soft clip: what lies outside is neither drawn nor touchable).

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Panel : public Component {
    ENGINE_COMPONENT(Panel)
  public:
    float m_Alpha = 1.0f;
    int m_Depth = 0;
    int m_SortingOrder = 0;
    bool m_Clipping = false;
    // Relative to the node's position; scroll views move the node and shift
    // the offset the other way so the clip stays where it is on screen.
    Rect m_ClipRect;
    Vec2 m_ClipOffset;

    void SetAlpha(float alpha);
    // The clip rectangle in world space (only meaningful when clipping).
    Rect WorldClipRect() const;
    // The intersection of this panel's clip and every clipping panel above it;
    // false when nothing clips.
    bool EffectiveClip(Rect& out) const;

    void DeclareFields(FieldBinder& binder) override;
};

// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
