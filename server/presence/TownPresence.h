#pragma once
// Who is in the town now: the latest report of each player, kept in memory
// for this server process. I/O threads share one presence, so every call
// locks. A player who stops reporting drops out after kExpireSeconds.
//
// A report is answered with the players nearest to the reporter, at most a
// given number, so that an answer stays the same size however full the town
// is. Players are kept in narrow columns along x, so the search reads only
// the columns around the reporter until no nearer player can be left: the
// time of an answer hardly grows with the town.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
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

// The answer to one report: the reporter as stored, and the others in the
// town nearest to it, nearest first (at equal distance, the earlier arrival).
struct TownView {
    TownEntry self;
    std::vector<TownEntry> nearest;
};

class TownPresence {
  public:
    // Three missed reports (the client reports every 5 seconds).
    static constexpr double kExpireSeconds = 15.0;

    // The one presence of this process.
    static TownPresence& Shared();

    // Stores `entry` as its player's latest report at `now` and returns it
    // with at most `maxOthers` other players present at `now`.
    TownView Report(TownEntry entry, double now, std::size_t maxOthers);
    // Players in the town at `now`.
    std::size_t Count(double now);
    void Clear();

  private:
    struct Slot {
        TownEntry entry;
        std::uint64_t arrival = 0;
        std::size_t column = 0;
        std::size_t place = 0;  // in its column
    };
    // A player in a column: where it stands, read by the search without
    // going to its slot (map nodes do not move, so the pointer stays good).
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        Slot* slot = nullptr;
    };

    static std::size_t ColumnOf(float x);
    void Place(Slot& slot);
    void Remove(Slot& slot);
    void Expire(double now);
    std::vector<const Slot*> Nearest(const Slot& from, std::size_t count) const;

    std::mutex m_Mutex;
    std::unordered_map<long long, Slot> m_Entries;
    std::vector<std::vector<Point>> m_Columns;
    // Every report's time in order of arrival; an entry expires when the
    // time popped is still its latest report.
    std::deque<std::pair<double, long long>> m_Reports;
    std::uint64_t m_NextArrival = 0;
};

}  // namespace server
