#pragma once
// A scroll view sits on a clipping panel's node and moves that node's
// contents: dragging or the wheel moves the node while the panel's clip
// offset moves back, so the clip stays put on screen. The scroll range is
// the content's bounds (every shown drawn widget beneath) against the clip.
// The start is the content's top edge (vertical) or left edge (horizontal)
// at the clip's edge, inset by the padding.

#include "engine/ui/Control.h"

namespace engine {

class Panel;
class ScrollBar;

enum class ScrollMovement { Horizontal, Vertical };

class ScrollView : public Control {
    ENGINE_COMPONENT(ScrollView)
  public:
    ScrollMovement m_Movement = ScrollMovement::Vertical;
    ScrollBar* m_VerticalBar = nullptr;
    ScrollBar* m_HorizontalBar = nullptr;
    Vec2 m_Padding;
    float m_WheelStep = 60.0f;

    // Back to the start, with the bounds recomputed for the current contents.
    void ResetPosition();
    // Recomputes the content bounds, keeps the position inside them and
    // brings the scroll bars in line (after a list was refilled).
    void UpdateScrollbars();
    // Moves the contents by `delta` (only along the movement axis), clamped.
    void Scroll(Vec2 delta);
    void Wheel(float amount);
    // 0 at the start, 1 at the end.
    float ScrollValue() const;
    void SetScrollValue(float value);

    // The clip area in world space (the panel's clip, or the widget rect).
    Rect ViewRect() const;
    // The shown content in world space at the current position; false when empty.
    bool ContentBounds(Rect& out) const;
    Vec2 Offset() const { return m_Offset; }

    Rect HitRect() const override { return ViewRect(); }
    void OnBarMoved(ScrollBar& bar);
    void Start() override;
    void DeclareFields(FieldBinder& binder) override;

  private:
    bool Vertical() const { return m_Movement == ScrollMovement::Vertical; }
    void CaptureBase();
    // The allowed offsets along the axis; `start` is where value 0 is.
    void Range(float& start, float& end) const;
    void Apply();
    void SyncBars();

    bool m_HasBase = false;
    Vec2 m_BasePosition;
    Vec2 m_BaseClipOffset;
    Vec2 m_Offset;
    bool m_SyncingBars = false;
};

}  // namespace engine
