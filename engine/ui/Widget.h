#pragma once
// The shared base of the interface components: a size on the node's
// position (centre origin, y up, design units), a colour with its own alpha
// and a depth that orders widgets inside one panel.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Panel;

class Widget : public Component {
  public:
    Vec2 m_Size;
    Color m_Color;
    int m_Depth = 0;

    // Centre at the node's world position, size scaled by the node and its ancestors.
    Rect WorldRect() const;
    // The colour's alpha times the alpha of every panel above (its own node included).
    float FinalAlpha() const;
    // Only drawn widgets produce draw commands; controls such as buttons only catch touches.
    virtual bool IsDrawn() const { return false; }

    void SetColor(Color color) {
        if (m_Color == color) return;
        m_Color = color;
        MarkChanged();
    }

    void DeclareFields(FieldBinder& binder) override;

  protected:
    // Widgets that cache their look (labels) count their changes.
    virtual void MarkChanged() {}
};

// World scale of a node: its own scale times its ancestors'.
Vec2 WorldScale(const Node& node);
// The nearest panel at or above `node`, or null.
Panel* FindPanel(const Node& node);

}  // namespace engine
