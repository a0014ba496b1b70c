// Part-time jobs: start, collect, and the daily count.
#include <algorithm>

#include "server/core/UtcCalendar.h"
#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {
// Keeps an account's part-time job in its row: the running job's index and end time, and a count
// of starts that belongs to one UTC day. Starting and collecting each run in a transaction whose
// conditional UPDATE decides the outcome, so the row's stored state rules and not something read
// earlier. An alba_index of -1 means no job is running; StartJob requires it and EndJob restores
// it. The stored count is never reset at midnight; readers and StartJob compare its day with
// today's instead.
StoreStatus SqlStore::GetTodayJobCount(long long userId, long long now, int* count) {
    auto select = m_Db->Prepare("SELECT today_alba_cnt, alba_day FROM accounts WHERE id = ?");
    const StepResult code = select.Bind(1, userId).Step();
    if (code == StepResult::Done) return StoreStatus::NotFound;
    if (code != StepResult::Row) return StoreStatus::Failed;
    // A count of an earlier day is no longer today's.
    *count = select.Int(1) == UtcDayNumber(now) ? static_cast<int>(select.Int(0)) : 0;
    return StoreStatus::Ok;
}

StoreStatus SqlStore::StartJob(long long userId, const JobStartInput& input, AccountRecord* after) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // The limit is compared only when the stored day is this one. With a limit of 5 and a
        // stored count of 5 for day 100, a start on day 100 is refused, while one on day 101 goes
        // through and writes a count of 1.
        const long long day = UtcDayNumber(input.now);
        // The stored state decides: a running job or a full day changes no row.
        if (!m_Db->Prepare("UPDATE accounts SET alba_index = ?, alba_end_time = ?, "
                           "today_alba_cnt = CASE WHEN alba_day = ? THEN today_alba_cnt + 1 ELSE 1 END, "
                           "alba_day = ? "
                           "WHERE id = ? AND alba_index = -1 AND (alba_day <> ? OR today_alba_cnt < ?)")
                 .BindAll(input.albaIndex, input.endTime, day, day, userId, day, input.dailyLimit)
                 .Run()) {
            return StoreStatus::Failed;
        }
        const bool started = m_Db->Changes() != 0;
        // The account is read on refusal too, so the caller gets the current state either way, and
        // a missing account is told apart from a refused start.
        const StoreStatus read = ReadAccount(userId, after);
        if (read != StoreStatus::Ok) return read;
        if (!started) return StoreStatus::Refused;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

StoreStatus SqlStore::EndJob(long long userId, const JobEndInput& input, JobEndOutcome* outcome) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // Clearing the job and paying are one conditional update, so a replayed or
        // concurrent collection finds no running job and is paid nothing.
        // A pay that would pass the cap leaves the job running, to collect once there is room.
        const long long pay = std::max(0, input.jewels);
        // The pay is taken off the cap before comparing. With a cap of 1000 and a pay of 50, a
        // balance of 950 is raised to 1000, while 951 changes no row.
        if (!m_Db->Prepare("UPDATE accounts SET alba_index = -1, alba_end_time = 0, jewels = jewels + ? "
                           "WHERE id = ? AND alba_index = ? AND alba_end_time <= ? AND jewels <= ? - ?")
                 .BindAll(pay, userId, input.albaIndex, input.now, input.maxJewels, pay)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // No row changed, so the account is read to find out which condition failed. JewelLimit is
        // answered only if the job matches and has ended; another job, or one still running, is
        // Refused.
        if (m_Db->Changes() == 0) {
            AccountRecord account;
            const StoreStatus found = ReadAccount(userId, &account);
            if (found != StoreStatus::Ok) return found;
            const bool collectable = account.albaIndex == input.albaIndex && account.albaEndTime <= input.now;
            return collectable && account.jewels > input.maxJewels - pay ? StoreStatus::JewelLimit
                                                                         : StoreStatus::Refused;
        }
        // A negative step counts as zero. With a goal of 10 and a step of 3, a stored 5 becomes 8
        // and a stored 8 becomes 10.
        const int step = std::max(0, input.progressStep);
        // The counter stops at the goal.
        if (!m_Db->Prepare("INSERT INTO job_counts (user_id, alba_index, count) VALUES (?, ?, ?) "
                           "ON CONFLICT (user_id, alba_index) DO UPDATE SET count = CASE "
                           "WHEN job_counts.count + ? < ? THEN job_counts.count + ? ELSE ? END")
                 .BindAll(userId, input.albaIndex, std::min(step, input.progressGoal), step,
                          input.progressGoal, step, input.progressGoal)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // The new count depends on the stored one, so it is read back rather than worked out here.
        auto count = m_Db->Prepare("SELECT count FROM job_counts WHERE user_id = ? AND alba_index = ?");
        if (count.BindAll(userId, input.albaIndex).Step() != StepResult::Row) return StoreStatus::Failed;
        outcome->count = static_cast<int>(count.Int(0));
        outcome->grantedItem = -1;
        // A negative rewardItem means there is no reward. The count stays at the goal, so later
        // collections come through here again and rely on the conflict clause to grant nothing.
        if (input.rewardItem >= 0 && outcome->count >= input.progressGoal) {
            // Granted once: an item already owned is not granted again.
            if (!m_Db->Prepare("INSERT INTO owned_items (user_id, item_index, acquired_at) VALUES (?, ?, ?) "
                               "ON CONFLICT DO NOTHING")
                     .BindAll(userId, input.rewardItem, input.now)
                     .Run()) {
                return StoreStatus::Failed;
            }
            if (m_Db->Changes() != 0) outcome->grantedItem = input.rewardItem;
        }
        AccountRecord account;
        if (ReadAccount(userId, &account) != StoreStatus::Ok) return StoreStatus::Failed;
        outcome->jewelsAfter = account.jewels;
        // The outcome is filled in before the commit, so it holds only when Ok is returned.
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

}  // namespace server
