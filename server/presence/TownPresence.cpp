#include "server/presence/TownPresence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "protocol/TownArea.h"

namespace server {
namespace {

// 480 columns over the walkable width; players reported outside it (only
// tests do: the command pulls positions inside) go to the end columns.
constexpr float kColumnWidth = 10.0f;
constexpr std::size_t kColumns =
    static_cast<std::size_t>((protocol::town::kMaxX - protocol::town::kMinX) / kColumnWidth) + 1;

struct Candidate {
    double distance2 = 0.0;
    std::uint64_t arrival = 0;
    const void* slot = nullptr;
};

// Nearer first; at equal distance the earlier arrival.
bool Before(const Candidate& a, const Candidate& b) {
    if (a.distance2 != b.distance2) return a.distance2 < b.distance2;
    return a.arrival < b.arrival;
}

// How far along x column `c` lies from `x` at the least (the end columns
// reach out to every position past the walkable area).
double Gap(std::size_t c, double x) {
    const double left = c == 0 ? -std::numeric_limits<double>::infinity()
                               : protocol::town::kMinX + static_cast<double>(c) * kColumnWidth;
    const double right = c + 1 == kColumns
                             ? std::numeric_limits<double>::infinity()
                             : protocol::town::kMinX + static_cast<double>(c + 1) * kColumnWidth;
    return std::max({0.0, left - x, x - right});
}

}  // namespace

TownPresence& TownPresence::Shared() {
    static TownPresence presence;
    return presence;
}

std::size_t TownPresence::ColumnOf(float x) {
    const double at = std::floor((static_cast<double>(x) - protocol::town::kMinX) / kColumnWidth);
    if (!(at > 0.0)) return 0;  // also NaN
    return std::min(kColumns - 1, static_cast<std::size_t>(at));
}

void TownPresence::Place(Slot& slot) {
    if (m_Columns.empty()) m_Columns.resize(kColumns);
    slot.column = ColumnOf(slot.entry.x);
    std::vector<Point>& column = m_Columns[slot.column];
    slot.place = column.size();
    column.push_back({slot.entry.x, slot.entry.y, &slot});
}

void TownPresence::Remove(Slot& slot) {
    std::vector<Point>& column = m_Columns[slot.column];
    column[slot.place] = column.back();
    column[slot.place].slot->place = slot.place;
    column.pop_back();
}

void TownPresence::Expire(double now) {
    while (!m_Reports.empty() && now - m_Reports.front().first > kExpireSeconds) {
        const auto [at, id] = m_Reports.front();
        m_Reports.pop_front();
        auto it = m_Entries.find(id);
        // A later report of the same player keeps it in the town.
        if (it == m_Entries.end() || it->second.entry.reportedAt != at) continue;
        Remove(it->second);
        m_Entries.erase(it);
    }
}

TownView TownPresence::Report(TownEntry entry, double now, std::size_t maxOthers) {
    std::lock_guard lock(m_Mutex);
    Expire(now);
    entry.reportedAt = now;
    const long long id = entry.userId;
    auto [it, added] = m_Entries.try_emplace(id);
    Slot& slot = it->second;
    if (added)
        slot.arrival = m_NextArrival++;
    else
        Remove(slot);
    slot.entry = std::move(entry);
    Place(slot);
    m_Reports.emplace_back(now, id);

    TownView view;
    view.self = slot.entry;
    const std::vector<const Slot*> nearest = Nearest(slot, maxOthers);
    view.nearest.reserve(nearest.size());
    for (const Slot* other : nearest) view.nearest.push_back(other->entry);
    return view;
}

std::vector<const TownPresence::Slot*> TownPresence::Nearest(const Slot& from, std::size_t count) const {
    if (count == 0) return {};
    std::vector<Candidate> best;  // a max-heap on Before: the worst kept candidate on top
    best.reserve(count + 1);
    const double x = from.entry.x;
    const double y = from.entry.y;
    auto full = [&] { return best.size() == count; };
    auto scan = [&](std::size_t c) {
        for (const Point& point : m_Columns[c]) {
            if (point.slot == &from) continue;
            const double dx = point.x - x;
            const double dy = point.y - y;
            const double distance2 = dx * dx + dy * dy;
            if (full() && distance2 > best.front().distance2) continue;  // most of a crowded column
            const Candidate candidate{distance2, point.slot->arrival, point.slot};
            if (!full()) {
                best.push_back(candidate);
                std::push_heap(best.begin(), best.end(), Before);
            } else if (Before(candidate, best.front())) {
                std::pop_heap(best.begin(), best.end(), Before);
                best.back() = candidate;
                std::push_heap(best.begin(), best.end(), Before);
            }
        }
    };
    // Outwards from the reporter's column; once the kept candidates are full,
    // a column farther along x than the worst of them holds none nearer.
    auto worth = [&](std::size_t c) {
        const double gap = Gap(c, x);
        return !full() || gap * gap <= best.front().distance2;
    };
    const std::size_t home = from.column;
    scan(home);
    bool left = home > 0;
    bool right = home + 1 < kColumns;
    for (std::size_t r = 1; left || right; ++r) {
        if (left) {
            left = home >= r && worth(home - r);
            if (left) scan(home - r);
            left = left && home > r;
        }
        if (right) {
            right = home + r < kColumns && worth(home + r);
            if (right) scan(home + r);
            right = right && home + r + 1 < kColumns;
        }
    }
    std::sort(best.begin(), best.end(), Before);
    std::vector<const Slot*> slots;
    slots.reserve(best.size());
    for (const Candidate& candidate : best) slots.push_back(static_cast<const Slot*>(candidate.slot));
    return slots;
}

std::size_t TownPresence::Count(double now) {
    std::lock_guard lock(m_Mutex);
    Expire(now);
    return m_Entries.size();
}

void TownPresence::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
    m_Columns.clear();
    m_Reports.clear();
}

}  // namespace server
