/*
 * Reads time from the steady clock, so changes to the system date never disturb pacing, and skips
 * non-positive sleeps.
 */
#include "engine/core/SystemClock.h"

#include <chrono>
#include <thread>

namespace engine {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
