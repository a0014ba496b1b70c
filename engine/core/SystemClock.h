#pragma once
// The real monotonic clock, for pacing the loop on a device.

#include "engine/platform/Clock.h"

namespace engine {

class SystemClock final : public Clock {
  public:
    double Now() const override;
    void Sleep(double seconds) override;
};

}  // namespace engine
