/*
 * Converts between design units and pixels with one scale for both axes, taking the smaller ratio
 * so the whole view fits. On 1280 x 1440 that is min(2, 1.5) = 1.5, and design (0, 480) lands on
 * pixel (640, 0).
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

float Camera::Scale(int pixelWidth, int pixelHeight) const {
    if (m_ViewSize.x <= 0.0f || m_ViewSize.y <= 0.0f) return 1.0f;
    return std::min(static_cast<float>(pixelWidth) / m_ViewSize.x,
                    static_cast<float>(pixelHeight) / m_ViewSize.y);
}

Vec2 Camera::ToPixels(Vec2 design, int pixelWidth, int pixelHeight) const {
    float scale = Scale(pixelWidth, pixelHeight);
    return {pixelWidth * 0.5f + design.x * scale, pixelHeight * 0.5f - design.y * scale};
}

Vec2 Camera::ToDesign(Vec2 pixels, int pixelWidth, int pixelHeight) const {
    float scale = Scale(pixelWidth, pixelHeight);
    if (scale <= 0.0f) return {};
    return {(pixels.x - pixelWidth * 0.5f) / scale, (pixelHeight * 0.5f - pixels.y) / scale};
}

}  // namespace engine
