// The town kept in the database, for several processes on one PostgreSQL
// database: each player's latest report, answered with the nearest others
// present, as TownPresence answers within one process.
#include "server/presence/TownPresence.h"
#include "server/store/sql/SqlStore.h"

namespace server {
namespace {

// Expired reports are swept from one connection at most this often; until
// then the queries pass them over.
constexpr double kSweepSeconds = 5.0;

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
        // Nearer first; at equal distance the earlier arrival.
        auto nearest = m_Db->Prepare(
            "SELECT user_id, code, nick_name, x, y, costume, chat, stage, reported_at FROM town_presence "
            "WHERE user_id <> ? AND reported_at >= ? "
            "ORDER BY (x - ?) * (x - ?) + (y - ?) * (y - ?), arrived_at, user_id LIMIT ?");
        const double x = entry.x;
        const double y = entry.y;
        nearest.BindAll(entry.userId, present, x, x, y, y, static_cast<long long>(maxOthers));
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
        return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
    });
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
