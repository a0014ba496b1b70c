#pragma once
// The part of the window a frame must draw again, as a few pixel boxes.
// Boxes that meet are merged; past the limit, the two whose merged box
// grows least become one, so drawing stays a handful of clipped passes.

#include <cstdint>
#include <vector>

namespace engine {

// Window pixels, top-left origin.
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    std::int64_t Area() const { return Empty() ? 0 : static_cast<std::int64_t>(w) * h; }
    bool operator==(const PixelBox&) const = default;
};

PixelBox Union(const PixelBox& a, const PixelBox& b);
PixelBox Overlap(const PixelBox& a, const PixelBox& b);
bool Meet(const PixelBox& a, const PixelBox& b);

class DirtyRegion {
  public:
    explicit DirtyRegion(std::size_t maxBoxes = 4) : m_MaxBoxes(maxBoxes < 1 ? 1 : maxBoxes) {}

    void Add(PixelBox box);
    void Clear() { m_Boxes.clear(); }
    bool Empty() const { return m_Boxes.empty(); }
    const std::vector<PixelBox>& Boxes() const { return m_Boxes; }
    std::int64_t Area() const;

  private:
    std::size_t m_MaxBoxes;
    std::vector<PixelBox> m_Boxes;
};

}  // namespace engine
