/*
 * Scales the design by the tighter axis and halves the leftover pixels for the bars.
 */
#include "engine/backends/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport FitDesign(int pixelWidth, int pixelHeight, bool wholeScale) {
    Viewport view;
    if (pixelWidth <= 0 || pixelHeight <= 0) return view;
    float scale = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
    // A 1500 x 2000 window gives 2.08, floored to 2: 1280 x 1920 at (110, 40).
    if (wholeScale && scale >= 1.0f) scale = std::floor(scale);
    view.scale = scale;
    view.width = static_cast<int>(std::lround(kDesignWidth * scale));
    view.height = static_cast<int>(std::lround(kDesignHeight * scale));
    view.x = (pixelWidth - view.width) / 2;
    view.y = (pixelHeight - view.height) / 2;
    return view;
}

}  // namespace engine
