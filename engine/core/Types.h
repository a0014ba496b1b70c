#pragma once
// Small value types shared by the engine: design-space vectors, rectangles and colours.
// Design space: 640 x 960, origin at the centre of the screen, y pointing up.

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// A rectangle by centre and size (the layout's convention).
struct Rect {
    Vec2 center;
    Vec2 size;

    float Left() const { return center.x - size.x * 0.5f; }
    float Right() const { return center.x + size.x * 0.5f; }
    float Bottom() const { return center.y - size.y * 0.5f; }
    float Top() const { return center.y + size.y * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr float kDesignWidth = 640.0f;
inline constexpr float kDesignHeight = 960.0f;

}  // namespace engine
