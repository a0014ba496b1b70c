#pragma once
// Frame time as the game sees it. Advanced by the frame loop at the start of
// every frame; read by components through their scene.

#include <cstdint>

namespace engine {

struct Time {
    // Game seconds the current frame stands for (1/30 s in a fixed-step run).
    float deltaTime = 0.0f;
    // Game seconds since the first frame, the current frame's delta included.
    // Kept in double so that many 1/30 s steps add up without drift.
    double time = 0.0;
    // Frames started so far; the first frame is 1, before it 0.
    std::int64_t frameCount = 0;
    // Wall-clock seconds since the loop began and the last frame's wall-clock
    // length: for the FPS display, never for game logic.
    double realTime = 0.0;
    float unscaledDeltaTime = 0.0f;
};

}  // namespace engine
