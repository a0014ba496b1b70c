/*
 * Copies a rectangle of the target into a new image of the full requested size, where pixels
 * outside the target stay zero.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::shared_ptr<Image> RenderTarget::ReadPixels(int x, int y, int w, int h) const {
    auto out = std::make_shared<Image>(std::max(w, 0), std::max(h, 0));
    const Image& source = *m_Pixels;
    for (int row = 0; row < out->height; ++row) {
        int sy = y + row;
        if (sy < 0 || sy >= source.height) continue;
        int from = std::max(x, 0);
        int to = std::min(x + w, source.width);
        if (to <= from) continue;
        // With x = -2, `from` is 0 and the copy starts at output column 2.
        std::memcpy(&out->rgba[(static_cast<std::size_t>(row) * out->width + (from - x)) * 4],
                    &source.rgba[(static_cast<std::size_t>(sy) * source.width + from) * 4],
                    static_cast<std::size_t>(to - from) * 4);
    }
    return out;
}

}  // namespace engine
