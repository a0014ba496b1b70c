#pragma once
// A deterministic clock: it moves only by the game time of each frame and by
// Sleep, so headless runs and tests give the same result every time.

#include "engine/platform/Clock.h"

namespace engine {

class HeadlessClock final : public Clock {
  public:
    explicit HeadlessClock(double start = 0.0) : m_Now(start) {}
    double Now() const override { return m_Now; }
    void Sleep(double seconds) override {
        if (seconds > 0.0) m_Now += seconds;
    }
    void OnFrame(double gameSeconds) override {
        if (gameSeconds > 0.0) m_Now += gameSeconds;
    }

  private:
    double m_Now;
};

}  // namespace engine
