// Costumes, contest entries, purchases and video rewards.
#include <algorithm>

#include "server/core/UtcCalendar.h"
#include "server/store/sql/SqlStore.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {

// The loop ends on Done or Error alike and the last code tells them apart, so on Failed *out may
// already hold the rows read before the error. A user with no costumes gets Ok and an empty list.
StoreStatus SqlStore::ListCostumes(long long userId, std::vector<CostumeRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare("SELECT id, costume FROM costumes WHERE user_id = ? ORDER BY id");
    select.Bind(1, userId);
    StepResult code;
    while ((code = select.Step()) == StepResult::Row)
        out->push_back(CostumeRecord{select.Int(0), select.Text(1)});
    return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

// The count and the insert share one write transaction, so two saves cannot both take the last
// free place. With maxCostumes 10, a user holding 9 gets a tenth and one holding 10 gets Refused.
// *newId counts only on Ok, because the commit can still fail after the insert.
StoreStatus SqlStore::SaveCostume(long long userId, const std::string& costume, int maxCostumes,
                                  long long now, long long* newId) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        auto count = m_Db->Prepare("SELECT COUNT(*) FROM costumes WHERE user_id = ?");
        if (count.Bind(1, userId).Step() != StepResult::Row) return StoreStatus::Failed;
        if (count.Int(0) >= maxCostumes) return StoreStatus::Refused;
        auto insert = m_Db->Prepare(
            "INSERT INTO costumes (user_id, costume, created_at) VALUES (?, ?, ?) RETURNING id");
        if (!InsertReturningId(insert.BindAll(userId, costume, now), newId)) return StoreStatus::Failed;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

StoreStatus SqlStore::DeleteCostume(long long userId, long long costumeId) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // Matching user_id as well keeps a user from deleting someone else's costume: another
        // user's id and an unknown id both change no row and give NotFound.
        if (!m_Db->Prepare("DELETE FROM costumes WHERE id = ? AND user_id = ?")
                 .BindAll(costumeId, userId)
                 .Run()) {
            return StoreStatus::Failed;
        }
        if (m_Db->Changes() == 0) return StoreStatus::NotFound;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// The lock and the entry commit together, so a failed insert also gives the lock back. With now
// 1000 and lockEnd 4600, a second entry at 2000 fails upload_lock_end <= now and is Refused, while
// one at 4600 passes.
StoreStatus SqlStore::EnterContest(long long userId, const std::string& costume, long long now,
                                   long long lockEnd, long long* entryId) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        // The lock decides: a second entry inside it changes no row.
        if (!m_Db->Prepare("UPDATE accounts SET upload_lock_end = ? WHERE id = ? AND upload_lock_end <= ?")
                 .BindAll(lockEnd, userId, now)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // A userId with no account changes no row either, and is Refused in the same way.
        if (m_Db->Changes() == 0) return StoreStatus::Refused;
        // The entry joins the season that is not closed, or season 1 when there is none.
        auto insert = m_Db->Prepare(
            "INSERT INTO contest_entries (user_id, costume, created_at, season) VALUES (?, ?, ?, "
            "COALESCE((SELECT number FROM contest_seasons WHERE closed = 0), 1)) RETURNING id");
        if (!InsertReturningId(insert.BindAll(userId, costume, now), entryId)) return StoreStatus::Failed;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// *jewelsAfter is the untouched balance for AlreadyOwned and NotEnoughJewels, the reduced one for
// Bought, and is not written for NoAccount. With 50 jewels, a price of 30 leaves 20, while a price
// of 80 matches no row in the UPDATE and the new ownership row is undone.
BuyOutcome SqlStore::BuyItem(long long userId, int itemIndex, long long price, long long now,
                             long long* jewelsAfter) {
    return Retrying([&]() -> BuyOutcome {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return BuyOutcome::Failed;
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found == StoreStatus::NotFound) return BuyOutcome::NoAccount;
        if (found != StoreStatus::Ok) return BuyOutcome::Failed;
        *jewelsAfter = account.jewels;
        // Ownership first: an item already owned is never charged again.
        if (!m_Db->Prepare("INSERT INTO owned_items (user_id, item_index, acquired_at) VALUES (?, ?, ?) "
                           "ON CONFLICT DO NOTHING")
                 .BindAll(userId, itemIndex, now)
                 .Run()) {
            return BuyOutcome::Failed;
        }
        if (m_Db->Changes() == 0) return BuyOutcome::AlreadyOwned;
        // A price of zero or below skips the charge: the item is free, and a negative price cannot
        // add jewels.
        if (price > 0) {
            if (!m_Db->Prepare("UPDATE accounts SET jewels = jewels - ? WHERE id = ? AND jewels >= ?")
                     .BindAll(price, userId, price)
                     .Run()) {
                return BuyOutcome::Failed;
            }
            if (m_Db->Changes() == 0) return BuyOutcome::NotEnoughJewels;  // rolls the ownership back
            *jewelsAfter = account.jewels - price;
        }
        return transaction.Commit() ? BuyOutcome::Bought : BuyOutcome::Failed;
    });
}

// A single UPDATE checks the limits and pays. Only when it changes no row are the account and its
// counters read, in the same transaction, to find the reason: a missing account first, then
// JewelLimit, then DailyLimit or TooSoon.
StoreStatus SqlStore::PayVideoReward(long long userId, const VideoRewardInput& input, long long* jewelsAfter,
                                     VideoRefusal* refusal) {
    return Retrying([&]() -> StoreStatus {
        // Cleared up front, so a value other than None comes only with Refused.
        if (refusal != nullptr) *refusal = VideoRefusal::None;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        const long long day = UtcDayNumber(input.now);
        const long long pay = std::max(0, input.jewels);
        // Counts restart with each UTC day; the interval guards against a replayed request.
        // jewels <= max - pay keeps the sum below the cap and within 64 bits.
        if (!m_Db->Prepare("UPDATE accounts SET jewels = jewels + ?, "
                           "video_count = CASE WHEN video_day = ? THEN video_count + 1 ELSE 1 END, "
                           "video_day = ?, video_last = ? "
                           "WHERE id = ? AND (video_day <> ? OR video_count < ?) AND video_last + ? <= ? "
                           "AND jewels <= ? - ?")
                 .BindAll(pay, day, day, input.now, userId, day, input.perDay, input.minIntervalSeconds,
                          input.now, input.maxJewels, pay)
                 .Run()) {
            return StoreStatus::Failed;
        }
        if (m_Db->Changes() == 0) {
            AccountRecord account;
            const StoreStatus found = ReadAccount(userId, &account);
            if (found != StoreStatus::Ok) return found;
            // This is the cap test of the UPDATE turned round: with maxJewels 100 and pay 10, a
            // balance of 90 can be paid and 91 gives JewelLimit, even if the day is full too.
            if (account.jewels > input.maxJewels - pay) return StoreStatus::JewelLimit;
            if (refusal != nullptr) {
                auto state = m_Db->Prepare("SELECT video_day, video_count FROM accounts WHERE id = ?");
                if (state.Bind(1, userId).Step() != StepResult::Row) return StoreStatus::Failed;
                // A count left from an earlier day does not fill today. With the account found and
                // the cap ruled out, anything but a full day means the interval has not passed.
                const bool dayFull = state.Int(0) == day && state.Int(1) >= input.perDay;
                *refusal = dayFull ? VideoRefusal::DailyLimit : VideoRefusal::TooSoon;
            }
            return StoreStatus::Refused;
        }
        AccountRecord account;
        if (ReadAccount(userId, &account) != StoreStatus::Ok) return StoreStatus::Failed;
        *jewelsAfter = account.jewels;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

}  // namespace server
