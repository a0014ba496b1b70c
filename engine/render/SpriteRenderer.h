#pragma once
// A picture drawn in the world rather than as an interface widget: the
// layers of a character's parts. Inside one panel, renderers draw by
// sorting layer, then drawing order, then depth (a smaller depth in front).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
  public:
    // The picture by resource name, unless one is set in memory.
    std::string m_SpriteName;
    // Else a picture file by path under the resource root (an item part's layer).
    std::string m_ImagePath;
    std::shared_ptr<const Image> m_Image;
    Vec2 m_Size;
    Color m_Color;
    int sortingOrder = 0;
    int sortingLayer = 0;
    // The node tree is flat; the depth of a drawn part lives on its renderer.
    float depth = 0.0f;

    Rect WorldRect() const;
    void DeclareFields(FieldBinder& binder) override;
};

}  // namespace engine
