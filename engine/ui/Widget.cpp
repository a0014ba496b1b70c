/*
 * Works out a widget's place and opacity by walking from its node up to the root, combining what
 * each ancestor contributes. Nothing is cached, so a change to an ancestor shows in the next call.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Node.h"
#include "engine/ui/Panel.h"

namespace engine {

Vec2 WorldScale(const Node& node) {
    Vec2 scale{1.0f, 1.0f};
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        // A node scaled 0.5 under a parent scaled 2 comes out at 1.
        scale = Vec2{scale.x * n->localScale.x, scale.y * n->localScale.y};
    }
    return scale;
}

Panel* FindPanel(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (Panel* panel = n->GetComponent<Panel>()) return panel;
    }
    return nullptr;
}

Rect Widget::WorldRect() const {
    // Without a node there is no position or scale to apply, so the plain size is used.
    if (!HasNode()) return Rect{{}, m_Size};
    Vec2 scale = WorldScale(node());
    return Rect{node().WorldPosition(), Vec2{m_Size.x * scale.x, m_Size.y * scale.y}};
}

float Widget::FinalAlpha() const {
    float alpha = m_Color.a;
    if (!HasNode()) return alpha;
    for (const Node* n = &node(); n != nullptr; n = n->Parent()) {
        // Nested panels multiply: a colour alpha of 0.8 under panels at 0.5 and 0.5 gives 0.2, and
        // one panel at 0 hides the widget.
        if (const Panel* panel = n->GetComponent<Panel>()) alpha *= panel->m_Alpha;
    }
    return alpha;
}

void Widget::DeclareFields(FieldBinder& binder) {
    binder.Value("m_Depth", m_Depth);
    binder.Value("m_Width", m_Size.x);
    binder.Value("m_Height", m_Size.y);
}

}  // namespace engine
