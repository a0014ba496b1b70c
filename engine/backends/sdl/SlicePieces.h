#pragma once
// Where the nine pieces of a sliced sprite come from and go: corners keep
// their shape, edges stretch one way, the centre both ways.

#include <array>

#include "engine/backends/sdl/SpriteSlices.h"

namespace engine {

struct SlicePiece {
    int sx, sy, sw, sh;  // in the sprite's texture
    int tx, ty, tw, th;  // in the target, whole pixels so pieces meet without seams
};

// `texture*`: the texture's pixels and pixels per sprite unit; the target
// is `width` x `height` pixels at `unitScale` pixels per design unit.
// Empty pieces have zero size.
std::array<SlicePiece, 9> SlicePieces(int textureWidth, int textureHeight, float pixelsPerUnit,
                                      const SliceBorder& border, int width, int height, float unitScale);

}  // namespace engine
