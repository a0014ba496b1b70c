#pragma once
// An off-screen colour target the interface camera can be drawn into
// (captures). The backend that executes draw lists fills its pixels.

#include <memory>

#include "engine/render/Image.h"

namespace engine {

class RenderTarget {
  public:
    RenderTarget(int width, int height) : m_Pixels(std::make_shared<Image>(width, height)) {}

    int Width() const { return m_Pixels->width; }
    int Height() const { return m_Pixels->height; }
    Image& Pixels() { return *m_Pixels; }
    const Image& Pixels() const { return *m_Pixels; }
    // A copy of the rectangle at (x, y) of size w x h, clipped to the target.
    std::shared_ptr<Image> ReadPixels(int x, int y, int w, int h) const;

  private:
    std::shared_ptr<Image> m_Pixels;
};

}  // namespace engine
