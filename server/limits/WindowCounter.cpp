/*
 * Keeps a queue of event times per key, oldest first, and compares its length with the limit once
 * expired times are dropped from the front.
 */
#include "server/limits/WindowCounter.h"

namespace server {
namespace {

// A full pass over the keys once in this many events keeps the cost per event small.
constexpr std::size_t kSweepEvery = 4096;

}  // namespace

// An event exactly one window old is already out: with a window of 60, one at 100 goes at 160.
void WindowCounter::Forget(std::deque<double>& events, double now) const {
    while (!events.empty() && events.front() <= now - m_Window) events.pop_front();
}

void WindowCounter::Sweep(double now) {
    for (auto it = m_Events.begin(); it != m_Events.end();) {
        Forget(it->second, now);
        it = it->second.empty() ? m_Events.erase(it) : std::next(it);
    }
}

bool WindowCounter::TryTake(const std::string& key, double now) {
    std::lock_guard lock(m_Mutex);
    // The sweep must come before the lookup below, since it may erase this very key's entry and
    // leave `events` dangling.
    if (++m_SinceSweep >= kSweepEvery) {
        m_SinceSweep = 0;
        Sweep(now);
    }
    std::deque<double>& events = m_Events[key];
    Forget(events, now);
    if (events.size() >= static_cast<std::size_t>(m_Limit)) return false;
    events.push_back(now);
    return true;
}

void WindowCounter::GiveBack(const std::string& key) {
    std::lock_guard lock(m_Mutex);
    const auto found = m_Events.find(key);
    if (found == m_Events.end() || found->second.empty()) return;
    found->second.pop_back();
    if (found->second.empty()) m_Events.erase(found);
}

}  // namespace server
