#pragma once
// A picture in memory: 8-bit RGBA rows, top row first.

#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
