// The town kept in the database, for several processes on one PostgreSQL
// database: each player's latest report, answered with the nearest others
// present, as TownPresence answers within one process.
#include <algorithm>
#include <cmath>
#include <limits>

#include "protocol/TownArea.h"
#include "server/presence/TownPresence.h"
#include "server/store/sql/SqlStore.h"

namespace server {
namespace {

// Expired reports are swept from one connection at most this often; until
// then the queries pass them over.
constexpr double kSweepSeconds = 5.0;
// The smallest square the nearest are looked for in (half its side), and how
// much nearer than the square's edge the farthest kept must be.
constexpr double kMinTownWindow = 32.0;
constexpr double kTownWindowMargin = 1.0;

}  // namespace

bool SqlStore::SharesTown() const {
    return m_Db->Dialect() == SqlDialect::Postgres;
}

StoreStatus SqlStore::ReportTown(const TownEntry& entry, double now, std::size_t maxOthers, TownView* view) {
    return Retrying([&]() -> StoreStatus {
        view->nearest.clear();
        const double present = now - TownPresence::kExpireSeconds;  // reports at or after this count
        if (now - m_LastTownSweep > kSweepSeconds) {
            if (!m_Db->Prepare("DELETE FROM town_presence WHERE reported_at < ?").BindAll(present).Run())
                return StoreStatus::Failed;
            m_LastTownSweep = now;
        }
        // A report after the last one expired is a new arrival.
        auto upsert = m_Db->Prepare(
            "INSERT INTO town_presence (user_id, code, nick_name, x, y, costume, chat, stage, reported_at, "
            "arrived_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET "
            "code = excluded.code, nick_name = excluded.nick_name, x = excluded.x, y = excluded.y, "
            "costume = excluded.costume, chat = excluded.chat, stage = excluded.stage, "
            "reported_at = excluded.reported_at, arrived_at = CASE WHEN town_presence.reported_at < ? "
            "THEN excluded.arrived_at ELSE town_presence.arrived_at END");
        if (!upsert
                 .BindAll(entry.userId, entry.code, entry.nickName, entry.x, entry.y, entry.costume,
                          entry.chat, entry.stage, now, now, present)
                 .Run()) {
            return StoreStatus::Failed;
        }
        view->self = entry;
        view->self.reportedAt = now;
        if (maxOthers == 0) return StoreStatus::Ok;
        return NearestInTown(entry, present, maxOthers, view);
    });
}

// The others nearest to the reporter, read through the index on the position:
// a square around the reporter, widened until it holds `maxOthers` others and
// nobody outside it can be nearer than the farthest of them. A side that
// reaches the walkable area's edge is open, so that a square over the whole
// area reads everyone. From each answer the next report on this connection
// takes the size to start with, so that most answers take one query.
StoreStatus SqlStore::NearestInTown(const TownEntry& entry, double present, std::size_t maxOthers,
                                    TownView* view) {
    namespace town = protocol::town;
    constexpr double kFar = std::numeric_limits<double>::max();
    const double x = entry.x;
    const double y = entry.y;
    const auto wanted = static_cast<long long>(maxOthers);
    double half = std::max(m_TownWindow, kMinTownWindow);  // half the square's side
    for (;;) {
        view->nearest.clear();
        const bool openLeft = x - half <= town::kMinX;
        const bool openRight = x + half >= town::kMaxX;
        const bool openBottom = y - half <= town::kMinY;
        const bool openTop = y + half >= town::kMaxY;
        // Nearer first; at equal distance the earlier arrival. "+ 0" keeps the index on
        // the report times out of the plan: nearly everyone in it is present, so ANDing
        // it with the square would read the whole town again.
        auto nearest = m_Db->Prepare(
            "SELECT user_id, code, nick_name, x, y, costume, chat, stage, reported_at FROM town_presence "
            "WHERE x >= ? AND x <= ? AND y >= ? AND y <= ? AND user_id <> ? AND reported_at + 0 >= ? "
            "ORDER BY (x - ?) * (x - ?) + (y - ?) * (y - ?), arrived_at, user_id LIMIT ?");
        nearest.BindAll(openLeft ? -kFar : x - half, openRight ? kFar : x + half,
                        openBottom ? -kFar : y - half, openTop ? kFar : y + half, entry.userId, present, x, x,
                        y, y, wanted);
        StepResult code;
        while ((code = nearest.Step()) == StepResult::Row) {
            TownEntry other;
            other.userId = nearest.Int(0);
            other.code = static_cast<int>(nearest.Int(1));
            other.nickName = nearest.Text(2);
            other.x = static_cast<float>(nearest.Real(3));
            other.y = static_cast<float>(nearest.Real(4));
            other.costume = nearest.Text(5);
            other.chat = nearest.Text(6);
            other.stage = static_cast<int>(nearest.Int(7));
            other.reportedAt = nearest.Real(8);
            view->nearest.push_back(std::move(other));
        }
        if (code != StepResult::Done) return StoreStatus::Failed;
        if (openLeft && openRight && openBottom && openTop) {
            m_TownWindow = half;  // everyone was read: a town this sparse needs it again
            return StoreStatus::Ok;
        }
        if (view->nearest.size() < maxOthers) {
            half *= 2;  // too few in the square
            continue;
        }
        const TownEntry& last = view->nearest.back();
        const double dx = last.x - x;
        const double dy = last.y - y;
        const double farthest = std::sqrt(dx * dx + dy * dy);
        // Anyone outside the square is more than `half` away along x or y alone; the
        // margin keeps rounding in the distances from mattering.
        if (farthest + kTownWindowMargin <= half) {
            // Room for the next reporter, whose nearest may lie a little farther.
            m_TownWindow = farthest * 1.5 + 2 * kTownWindowMargin;
            return StoreStatus::Ok;
        }
        // Those kept are within `farthest`, so a square that size surely holds the nearest.
        half = farthest + 2 * kTownWindowMargin;
    }
}

StoreStatus SqlStore::CountTown(double now, std::size_t* count) {
    return Retrying([&]() -> StoreStatus {
        auto select = m_Db->Prepare("SELECT COUNT(*) FROM town_presence WHERE reported_at >= ?");
        if (select.BindAll(now - TownPresence::kExpireSeconds).Step() != StepResult::Row)
            return StoreStatus::Failed;
        *count = static_cast<std::size_t>(select.Int(0));
        return StoreStatus::Ok;
    });
}

}  // namespace server
