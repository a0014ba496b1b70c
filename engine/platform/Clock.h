#pragma once
// Wall-clock seconds for pacing the loop and the FPS display (never game logic).

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed point.
    virtual double Now() const = 0;
    // Waits (or, for a deterministic clock, moves on) this many seconds.
    virtual void Sleep(double seconds) = 0;
    // Told the game time of every frame as it starts; a deterministic clock advances by it.
    virtual void OnFrame(double /*gameSeconds*/) {}
};

}  // namespace engine
