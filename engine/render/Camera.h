#pragma once
// The interface camera: it sees the design space (640 x 960, centre origin,
// y up) and maps it onto a target of any pixel size, keeping the aspect
// ratio (the design is fitted whole and centred).

#include "engine/core/Types.h"

namespace engine {

struct Camera {
    Vec2 m_ViewSize{kDesignWidth, kDesignHeight};

    // Design units per pixel inverse: how many pixels one design unit covers.
    float Scale(int pixelWidth, int pixelHeight) const;
    // Design-space point to pixel coordinates (origin top left, y down).
    Vec2 ToPixels(Vec2 design, int pixelWidth, int pixelHeight) const;
    // Pixel coordinates back to design space (touches).
    Vec2 ToDesign(Vec2 pixels, int pixelWidth, int pixelHeight) const;
};

}  // namespace engine
