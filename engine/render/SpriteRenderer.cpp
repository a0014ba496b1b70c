/*
 * Computes a renderer's world rectangle from its node and binds its plain fields by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

namespace engine {

Rect SpriteRenderer::WorldRect() const {
    // With no node there is no position or scale to apply, so the unscaled size is returned.
    if (!HasNode()) return Rect{{}, m_Size};
    Vec2 scale = WorldScale(node());
    return Rect{node().WorldPosition(), Vec2{m_Size.x * scale.x, m_Size.y * scale.y}};
}

void SpriteRenderer::DeclareFields(FieldBinder& binder) {
    binder.Value("m_SpriteName", m_SpriteName);
    binder.Value("m_ImagePath", m_ImagePath);
    binder.Value("m_Width", m_Size.x);
    binder.Value("m_Height", m_Size.y);
    binder.Value("sortingOrder", sortingOrder);
    binder.Value("sortingLayer", sortingLayer);
    binder.Value("depth", depth);
}

}  // namespace engine
