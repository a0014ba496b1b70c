/*
 * Keeps one streak per address and account, shared under the mutex. A streak first stores the
 * times of recent failures, then, once delays start, only their count and when the latest answer
 * goes out.
 */
#include "server/limits/KeyFailureGuard.h"

#include <algorithm>

#include "base/Log.h"

namespace server {
namespace {

// Idle streaks are erased once in this many failures, which spares the other calls a full scan.
constexpr std::size_t kSweepEvery = 4096;

}  // namespace

std::chrono::milliseconds KeyFailureGuard::NoteFailure(const std::string& address, long long userId,
                                                       double now) {
    std::lock_guard lock(m_Mutex);
    if (++m_SinceSweep >= kSweepEvery) {
        m_SinceSweep = 0;
        std::erase_if(m_Streaks, [now](const auto& entry) {
            const Streak& s = entry.second;
            const double last = s.delayed > 0 ? s.quietFrom : (s.recent.empty() ? 0 : s.recent.back());
            return now - last > kWindowSeconds;
        });
    }
    Streak& streak = m_Streaks[address + "#" + std::to_string(userId)];
    // A minute without wrong keys (counted from the last late answer) ends the streak.
    if (streak.delayed > 0 && now - streak.quietFrom > kWindowSeconds) streak = Streak{};
    if (streak.delayed == 0) {
        while (!streak.recent.empty() && streak.recent.front() <= now - kWindowSeconds)
            streak.recent.pop_front();
        if (streak.recent.size() < static_cast<std::size_t>(m_Before)) {
            streak.recent.push_back(now);
            return std::chrono::milliseconds(0);
        }
        base::LogWarning(m_What, ": ", m_Before, " wrong keys in a minute for account ", userId, " from ",
                         address, "; further wrong keys are answered late");
        streak.recent.clear();
    }
    // With a first delay of 2 s the waits run 2, 4, 8 up to 256, then stay at 300; capping the
    // exponent bounds the shift in a long streak.
    const int doublings = std::min(streak.delayed, 20);
    const std::chrono::milliseconds delay =
        std::min<std::chrono::milliseconds>(m_FirstDelay * (1LL << doublings), kLongestDelay);
    ++streak.delayed;
    // Threads may take the lock with `now` out of order; max keeps the time from moving back.
    streak.quietFrom = std::max(streak.quietFrom, now + std::chrono::duration<double>(delay).count());
    return delay;
}

}  // namespace server
