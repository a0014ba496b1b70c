#pragma once
// Who is in the town now: the latest report of each player, kept in memory
// for this server process. I/O threads share one presence, so every call
// locks. A player who stops reporting drops out after kExpireSeconds.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

struct TownEntry {
    long long userId = 0;
    int code = 0;  // the player's recommendation code: the town's id of the player
    std::string nickName;
    float x = 0.0f;
    float y = 0.0f;
    std::string costume;
    std::string chat;
    int stage = 0;
    double reportedAt = 0.0;
};

class TownPresence {
  public:
    // Three missed reports (the client reports every 5 seconds).
    static constexpr double kExpireSeconds = 15.0;

    // The one presence of this process.
    static TownPresence& Shared();

    // Stores `entry` as its player's latest report and returns everyone in
    // the town at `now`, in order of arrival, with the reporter included.
    std::vector<TownEntry> Report(TownEntry entry, double now);
    // Everyone in the town at `now`.
    std::vector<TownEntry> List(double now);
    std::size_t Count();
    void Clear();

  private:
    void Expire(double now);

    std::mutex m_Mutex;
    std::unordered_map<long long, TownEntry> m_Entries;
    // Arrival order, so that every listing is stable between reports.
    std::vector<long long> m_Order;
};

}  // namespace server
