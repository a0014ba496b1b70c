#pragma once
// Drawing the scene, and rendering the interface off screen into a picture.
// Drawing reads the scene and never changes game state.

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class Node;
class Scene;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws one frame of the scene to the screen; a frame that would look
    // like the one on screen draws nothing.
    virtual void Draw(Scene& scene) = 0;
    // Frames that drew something since the start.
    virtual std::uint64_t FramesDrawn() const { return 0; }
    // The next frame draws whole (the picture on screen was lost).
    virtual void Invalidate() {}
    // Renders what `camera` sees into an off-screen target of width x height
    // and copies its pixels into `out` (sized width x height). Null is the
    // interface camera (the whole scene); a node is a camera that sees only
    // what is drawn beneath it, where it stands on screen (one layer alone).
    // False when it cannot.
    virtual bool Capture(Scene& scene, Node* camera, int width, int height, Image& out) = 0;
    // PNG bytes of an image; empty on failure.
    virtual std::vector<std::uint8_t> EncodePng(const Image& image) = 0;
};

}  // namespace engine
