// Rate-limited events counted in the database, so that several processes on
// one database hold a client to one allowance between them.
#include <algorithm>

#include "base/Log.h"
#include "server/limits/KeyFailureGuard.h"
#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {
namespace {

// Events past their window are swept from one connection at most this often;
// until then the counts pass them over.
constexpr double kSweepSeconds = 60.0;

}  // namespace

// Deletes one kind's expired events and its ended failure streaks, and returns true as well when
// the last sweep is too recent to need another. Both callers run it before opening their
// transaction, so a later rollback there can't undo a sweep already noted as done.
bool SqlStore::SweepRates(const std::string& kind, double gone, double now) {
    double& swept = m_LastRateSweep[kind];
    if (now - swept <= kSweepSeconds) return true;
    if (!m_Db->Prepare("DELETE FROM rate_events WHERE kind = ? AND at <= ?").BindAll(kind, gone).Run() ||
        !m_Db->Prepare("DELETE FROM key_failure_streaks WHERE kind = ? AND quiet_from < ?")
             .BindAll(kind, now - KeyFailureGuard::kWindowSeconds)
             .Run()) {
        return false;
    }
    // Noted only after both deletes succeed, so a failed sweep is tried again at the next call.
    swept = now;
    return true;
}

bool SqlStore::SharesRates() const {
    return m_Db->Dialect() == SqlDialect::Postgres;
}

// Allows `limit` events per key in a sliding window. Ok only says that the check worked; `taken`
// tells whether the event was allowed. With a window of 60 and now at 1000, an event at 940 no
// longer counts and one at 941 does.
StoreStatus SqlStore::TakeRate(const std::string& kind, const std::string& key, int limit,
                               double windowSeconds, double now, bool* taken) {
    // Events at or before this have left the window.
    const double gone = now - windowSeconds;
    return Retrying([&]() -> StoreStatus {
        *taken = false;
        if (!SweepRates(kind, gone, now)) return StoreStatus::Failed;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        auto count =
            m_Db->Prepare("SELECT COUNT(*) FROM rate_events WHERE kind = ? AND rate_key = ? AND at > ?");
        if (count.BindAll(kind, key, gone).Step() != StepResult::Row) return StoreStatus::Failed;
        // A refused attempt is not recorded, so repeated tries while over the limit don't lengthen
        // the wait.
        if (count.Int(0) >= limit) return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
        if (!m_Db->Prepare("INSERT INTO rate_events (kind, rate_key, at) VALUES (?, ?, ?)")
                 .BindAll(kind, key, now)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // `taken` is set only after the commit, so an event that was not stored is never reported
        // as allowed.
        if (!transaction.Commit()) return StoreStatus::Failed;
        *taken = true;
        return StoreStatus::Ok;
    });
}

// Removes the key's newest event, with the id settling equal times. If there is none, the subquery
// yields NULL, nothing is deleted and the result is still Ok.
StoreStatus SqlStore::GiveBackRate(const std::string& kind, const std::string& key) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        if (!m_Db->Prepare(
                     "DELETE FROM rate_events WHERE id = (SELECT id FROM rate_events WHERE kind = ? AND "
                     "rate_key = ? ORDER BY at DESC, id DESC LIMIT 1)")
                 .BindAll(kind, key)
                 .Run()) {
            return StoreStatus::Failed;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Notes one wrong key and sets how late to answer it. The first `before` failures in the window
// are stored as events and get no delay; the next one starts a streak row, whose count then sets
// the growing delays.
StoreStatus SqlStore::NoteKeyFailure(const std::string& kind, const std::string& key, int before,
                                     long long firstDelayMs, long long longestDelayMs, double now,
                                     long long* delayMs) {
    constexpr double kWindow = KeyFailureGuard::kWindowSeconds;
    bool delaysStart = false;
    const StoreStatus status = Retrying([&]() -> StoreStatus {
        *delayMs = 0;
        delaysStart = false;
        if (!SweepRates(kind, now - kWindow, now)) return StoreStatus::Failed;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        long long delayed = 0;
        double quietFrom = 0;
        {
            auto streak = m_Db->Prepare(
                "SELECT delayed, quiet_from FROM key_failure_streaks WHERE kind = ? AND streak_key = ?");
            const StepResult step = streak.BindAll(kind, key).Step();
            if (step == StepResult::Row) {
                delayed = streak.Int(0);
                quietFrom = streak.Real(1);
            } else if (step != StepResult::Done) {
                return StoreStatus::Failed;
            }
        }
        // A minute without wrong ones (counted from the last late answer) ends the streak.
        if (delayed > 0 && now - quietFrom > kWindow) {
            delayed = 0;
            quietFrom = 0;
        }
        if (delayed == 0) {
            auto recent =
                m_Db->Prepare("SELECT COUNT(*) FROM rate_events WHERE kind = ? AND rate_key = ? AND at > ?");
            if (recent.BindAll(kind, key, now - kWindow).Step() != StepResult::Row)
                return StoreStatus::Failed;
            // With `before` at 5, the first five failures find counts of 0 to 4 and are only
            // recorded. The sixth finds 5 and is delayed.
            if (recent.Int(0) < before) {
                if (!m_Db->Prepare("INSERT INTO rate_events (kind, rate_key, at) VALUES (?, ?, ?)")
                         .BindAll(kind, key, now)
                         .Run()) {
                    return StoreStatus::Failed;
                }
                return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
            }
            // The streak row takes over from here. Without this delete, the old events could still
            // count once the streak has ended.
            if (!m_Db->Prepare("DELETE FROM rate_events WHERE kind = ? AND rate_key = ?")
                     .BindAll(kind, key)
                     .Run())
                return StoreStatus::Failed;
            delaysStart = true;
        }
        // The cap of 20 keeps the shift within range however long the streak gets. With a first
        // delay of 500 and a longest of 8000, the delays run 500, 1000, 2000, 4000, 8000 and then
        // stay at 8000.
        const long long doublings = std::min<long long>(delayed, 20);
        const long long delay = std::min(firstDelayMs * (1LL << doublings), longestDelayMs);
        // The quiet time runs from when the late answer is due, and it never moves back. At 100
        // with a delay of 4000 ms it becomes 104, unless a later time is already stored.
        quietFrom = std::max(quietFrom, now + static_cast<double>(delay) / 1000.0);
        if (!m_Db->Prepare("INSERT INTO key_failure_streaks (kind, streak_key, delayed, quiet_from) VALUES "
                           "(?, ?, ?, ?) "
                           "ON CONFLICT (kind, streak_key) DO UPDATE SET delayed = excluded.delayed, "
                           "quiet_from = excluded.quiet_from")
                 .BindAll(kind, key, delayed + 1, quietFrom)
                 .Run()) {
            return StoreStatus::Failed;
        }
        if (!transaction.Commit()) return StoreStatus::Failed;
        *delayMs = delay;
        return StoreStatus::Ok;
    });
    // Logged only by the failure that opens a streak, and only once it is committed, so a long
    // streak doesn't fill the log.
    if (status == StoreStatus::Ok && delaysStart) {
        base::LogWarning(kind, ": ", before, " wrong ones in a minute from ", key,
                         "; further ones are answered late");
    }
    return status;
}

}  // namespace server
