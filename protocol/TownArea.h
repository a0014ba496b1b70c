#pragma once
// The town's ground as both sides know it: the area an avatar may stand on
// (both ends included; the client refuses a step past it, the server pulls a
// reported position back inside), the start area where a player appears on
// entering (in view of the first shop), and how many other players one
// position answer lists when the server's settings do not say.

#include <algorithm>

namespace protocol::town {

inline constexpr float kMinX = -1300.0f;
inline constexpr float kMaxX = 3500.0f;
inline constexpr float kMinY = -349.0f;
inline constexpr float kMaxY = 30.0f;

// The first shop stands at x -90, 240 wide: from anywhere in here it is in
// full view of a 640-wide screen centred on the player, left of the contest
// card in the screen's upper right corner.
inline constexpr float kStartMinX = -110.0f;
inline constexpr float kStartMaxX = 110.0f;
inline constexpr float kStartMinY = -320.0f;
inline constexpr float kStartMaxY = -70.0f;

inline constexpr int kDefaultMaxPlayers = 30;

inline bool Walkable(float x, float y) {
    return x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY;
}
inline float ClampX(float x) {
    return std::clamp(x, kMinX, kMaxX);
}
inline float ClampY(float y) {
    return std::clamp(y, kMinY, kMaxY);
}

}  // namespace protocol::town
