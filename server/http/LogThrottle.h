#pragma once
// One line per interval for an event that can come in floods (refused
// connections, failing accepts); the lines held back are counted and the
// next line says how many it stands for. Not shared between threads.

#include <chrono>

namespace server {

class LogThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(Clock::duration interval = std::chrono::seconds(1)) : m_Interval(interval) {}

    // True when a line may be written now; *heldBack is then the number of
    // events held back since the last line (and the count starts again).
    bool Allow(Clock::time_point now, long long* heldBack) {
        if (m_Written && now - m_Last < m_Interval) {
            ++m_HeldBack;
            return false;
        }
        *heldBack = m_HeldBack;
        m_HeldBack = 0;
        m_Last = now;
        m_Written = true;
        return true;
    }

    // Events held back that no line has reported yet.
    long long HeldBack() const { return m_HeldBack; }
    // Reports them now (the interval since the last line has passed).
    long long TakeHeldBack(Clock::time_point now) {
        m_Last = now;
        m_Written = true;
        const long long held = m_HeldBack;
        m_HeldBack = 0;
        return held;
    }

  private:
    Clock::duration m_Interval;
    Clock::time_point m_Last{};
    bool m_Written = false;
    long long m_HeldBack = 0;
};

}  // namespace server
