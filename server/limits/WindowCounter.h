#pragma once
// Counts events per key over a sliding window (say, new accounts per address
// in any hour) and says no once a key has its limit. Safe to share between
// I/O threads. Keys whose events have all left the window are forgotten, so
// memory follows the recent callers only.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class WindowCounter {
  public:
    WindowCounter(int limit, double windowSeconds) : m_Limit(limit), m_Window(windowSeconds) {}

    // Counts one event for `key` at `now` (seconds) unless the key already has
    // `limit` events in the window; false then, and nothing is counted.
    bool TryTake(const std::string& key, double now);
    // Takes back the latest event of `key`, for an attempt that in the end did not happen.
    void GiveBack(const std::string& key);

    int Limit() const { return m_Limit; }
    double WindowSeconds() const { return m_Window; }

  private:
    void Forget(std::deque<double>& events, double now) const;
    void Sweep(double now);

    const int m_Limit;
    const double m_Window;
    std::mutex m_Mutex;
    std::unordered_map<std::string, std::deque<double>> m_Events;
    std::size_t m_SinceSweep = 0;
};

}  // namespace server
