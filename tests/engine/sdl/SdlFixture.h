#pragma once
// A temporary resource root and an offscreen SDL session for the backend's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace stylist_test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_Path; }
    // Writes `text` at `relative` (folders made as needed).
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path m_Path;
};

// The RGBA of the pixel under a design point of a 640 x 960 picture.
struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(const engine::Image& image, float designX, float designY);

// An SVG of a filled square.
std::string SquareSvg(const std::string& fill);

// A child of `parent` showing `sprite` at `at`, `size` big.
engine::Sprite& AddSprite(engine::Node& parent, const char* name, const char* sprite, engine::Vec2 at,
                          engine::Vec2 size);

}  // namespace stylist_test
