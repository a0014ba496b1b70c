#pragma once
// Where the 640 x 960 design sits in a window: at the largest whole scale
// that fits (pixels stay sharp), centred with bars around it; a window
// smaller than the design shows it shrunk to fit instead.

#include "engine/core/Types.h"

namespace engine {

struct Viewport {
    int x = 0;  // top-left corner in window pixels
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;  // window pixels per design unit

    // Design space (centre origin, y up) to window pixels (top-left origin, y down).
    float ToPixelX(float designX) const { return x + (designX + kDesignWidth * 0.5f) * scale; }
    float ToPixelY(float designY) const { return y + (kDesignHeight * 0.5f - designY) * scale; }
};

// `wholeScale` false fits exactly (captures of any size).
Viewport FitDesign(int pixelWidth, int pixelHeight, bool wholeScale);

}  // namespace engine
