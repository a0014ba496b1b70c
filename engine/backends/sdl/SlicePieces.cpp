#include "engine/backends/sdl/SlicePieces.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cuts of one axis in the texture; at least one pixel stays for the middle.
std::array<int, 4> SourceCuts(float first, float second, float pixelsPerUnit, int size) {
    int a = static_cast<int>(std::lround(first * pixelsPerUnit));
    int b = static_cast<int>(std::lround(second * pixelsPerUnit));
    if (a + b > size - 1) {
        const float shrink =
            static_cast<float>(std::max(0, size - 1)) / static_cast<float>(std::max(1, a + b));
        a = static_cast<int>(a * shrink);
        b = static_cast<int>(b * shrink);
    }
    return {0, a, size - b, size};
}

// Cuts of one axis in the target; both ends shrink together when they do not fit.
std::array<int, 4> TargetCuts(float a, float b, int size) {
    if (a + b > size) {
        const float shrink = static_cast<float>(size) / (a + b);
        a *= shrink;
        b *= shrink;
    }
    const int first = static_cast<int>(std::lround(a));
    const int second = std::max(first, size - static_cast<int>(std::lround(b)));
    return {0, first, second, size};
}

}  // namespace

std::array<SlicePiece, 9> SlicePieces(int textureWidth, int textureHeight, float pixelsPerUnit,
                                      const SliceBorder& border, int width, int height, float unitScale) {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // Ends of a picture cut one way only span its whole height (or width),
    // so they scale with it; true corners never grow, and shrink evenly when
    // the target is smaller than the picture.
    const float scale = unitScale > 0.0f ? unitScale : 1.0f;
    const float wide = width / std::max(1.0f, textureWidth / ppu * scale);
    const float high = height / std::max(1.0f, textureHeight / ppu * scale);
    float corner = std::min({1.0f, wide, high});
    if (border.top + border.bottom <= 0.0f) corner = high;
    if (border.left + border.right <= 0.0f) corner = wide;
    const float unit = scale * corner;

    const auto sx = SourceCuts(border.left, border.right, ppu, textureWidth);
    const auto sy = SourceCuts(border.top, border.bottom, ppu, textureHeight);
    const auto tx = TargetCuts(border.left * unit, border.right * unit, width);
    const auto ty = TargetCuts(border.top * unit, border.bottom * unit, height);
    std::array<SlicePiece, 9> pieces{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pieces[static_cast<std::size_t>(row * 3 + column)] = {
                sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row],
                tx[column], ty[row], tx[column + 1] - tx[column], ty[row + 1] - ty[row]};
        }
    }
    return pieces;
}

}  // namespace engine
