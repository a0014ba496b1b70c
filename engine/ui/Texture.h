#pragma once
// An image widget: shows a picture loaded by path or one made in memory
// (a captured picture). Copies share the picture.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/ui/Widget.h"

namespace engine {

class Texture : public Widget {
    ENGINE_COMPONENT(Texture)
  public:
    // A resource path the renderer loads; ignored while a picture is set.
    std::string m_Path;

    bool IsDrawn() const override { return true; }
    void SetPath(std::string_view path) {
        m_Path = path;
        m_Image.reset();
    }
    void SetImage(std::shared_ptr<const Image> image) { m_Image = std::move(image); }
    const std::shared_ptr<const Image>& GetImage() const { return m_Image; }

    void DeclareFields(FieldBinder& binder) override;

  private:
    std::shared_ptr<const Image> m_Image;
};

}  // namespace engine
