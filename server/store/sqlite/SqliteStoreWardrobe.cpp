// Costumes, contest entries, purchases and video rewards.
#include <algorithm>

#include "server/core/UtcCalendar.h"
#include "server/store/sqlite/SqliteStore.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace server {

// Does not look up the account: an unknown user gives Ok with an empty list, the same as a player
// with no costumes.
StoreStatus SqliteStore::ListCostumes(long long userId, std::vector<CostumeRecord>* out) {
    out->clear();
    auto select = m_Db->Prepare("SELECT id, costume FROM costumes WHERE user_id = ? ORDER BY id");
    select.Bind(1, userId);
    int code;
    while ((code = select.Step()) == SQLITE_ROW) out->push_back(CostumeRecord{select.Int(0), select.Text(1)});
    return code == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Failed;
}

// Counting and inserting share one write transaction, so two saves at once cannot both take the
// last place. With maxCostumes 10, a player holding 9 can save and one holding 10 is refused.
StoreStatus SqliteStore::SaveCostume(long long userId, const std::string& costume, int maxCostumes,
                                     long long now, long long* newId) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    auto count = m_Db->Prepare("SELECT COUNT(*) FROM costumes WHERE user_id = ?");
    // COUNT(*) yields a row even when the player has no costumes, so any other result is an error.
    if (count.Bind(1, userId).Step() != SQLITE_ROW) return StoreStatus::Failed;
    if (count.Int(0) >= maxCostumes) return StoreStatus::Refused;
    if (!m_Db->Prepare("INSERT INTO costumes (user_id, costume, created_at) VALUES (?, ?, ?)")
             .BindAll(userId, costume, now)
             .Run()) {
        return StoreStatus::Failed;
    }
    *newId = m_Db->LastInsertId();
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// The user_id condition keeps a player from deleting another's costume; such an id gives NotFound,
// just like one that does not exist.
StoreStatus SqliteStore::DeleteCostume(long long userId, long long costumeId) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    if (!m_Db->Prepare("DELETE FROM costumes WHERE id = ? AND user_id = ?")
             .BindAll(costumeId, userId)
             .Run()) {
        return StoreStatus::Failed;
    }
    if (m_Db->Changes() == 0) return StoreStatus::NotFound;
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Moves the upload lock forward and adds the entry in one transaction, so a failed insert also
// gives the lock back.
StoreStatus SqliteStore::EnterContest(long long userId, const std::string& costume, long long now,
                                      long long lockEnd, long long* entryId) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    // The lock decides: a second entry inside it changes no row.
    if (!m_Db->Prepare("UPDATE accounts SET upload_lock_end = ? WHERE id = ? AND upload_lock_end <= ?")
             .BindAll(lockEnd, userId, now)
             .Run()) {
        return StoreStatus::Failed;
    }
    // An unknown account matches no row either, so it is reported as Refused too. A lock that ends
    // exactly at now counts as over.
    if (m_Db->Changes() == 0) return StoreStatus::Refused;
    if (!m_Db->Prepare("INSERT INTO contest_entries (user_id, costume, created_at) VALUES (?, ?, ?)")
             .BindAll(userId, costume, now)
             .Run()) {
        return StoreStatus::Failed;
    }
    *entryId = m_Db->LastInsertId();
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

// Adds the item first and charges for it second, in one transaction. With 50 jewels and a price of
// 80, the ownership row is inserted, the charge matches no row, and the return drops the insert.
// The balance is reported for AlreadyOwned and NotEnoughJewels as well, since jewelsAfter is set
// before either is decided.
BuyOutcome SqliteStore::BuyItem(long long userId, int itemIndex, long long price, long long now,
                                long long* jewelsAfter) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return BuyOutcome::Failed;
    AccountRecord account;
    const StoreStatus found = ReadAccount(userId, &account);
    if (found == StoreStatus::NotFound) return BuyOutcome::NoAccount;
    if (found != StoreStatus::Ok) return BuyOutcome::Failed;
    *jewelsAfter = account.jewels;
    // Ownership first: an item already owned is never charged again.
    if (!m_Db->Prepare(
                 "INSERT OR IGNORE INTO owned_items (user_id, item_index, acquired_at) VALUES (?, ?, ?)")
             .BindAll(userId, itemIndex, now)
             .Run()) {
        return BuyOutcome::Failed;
    }
    // The insert is ignored when it conflicts with an existing row, so zero changes stands for an
    // item the player has.
    if (m_Db->Changes() == 0) return BuyOutcome::AlreadyOwned;
    // A price of zero or less is free; subtracting a negative price would add jewels.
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
}

// A single UPDATE both checks the limits and pays, so no check can go stale before the payment.
// Its CASE reads the old video_day, although the same statement sets a new one. With perDay 5, a
// fourth video today raises the count to 4, a sixth is refused, and the first one tomorrow sets it
// to 1.
StoreStatus SqliteStore::PayVideoReward(long long userId, const VideoRewardInput& input,
                                        long long* jewelsAfter) {
    SqliteTransaction transaction(*m_Db);
    if (!transaction.Begun()) return StoreStatus::Failed;
    const long long day = UtcDayNumber(input.now);
    // A negative reward is treated as zero, so the payment cannot lower the balance; it still uses
    // up one of the day's videos.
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
    // The UPDATE does not say which condition failed, so the account is read to tell the cases
    // apart. When the balance is too high and the day's count or the interval also fails,
    // JewelLimit wins.
    if (m_Db->Changes() == 0) {
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;
        return account.jewels > input.maxJewels - pay ? StoreStatus::JewelLimit : StoreStatus::Refused;
    }
    // The new balance was computed in SQL, so it is read back before the commit, while no other
    // connection can change it.
    AccountRecord account;
    if (ReadAccount(userId, &account) != StoreStatus::Ok) return StoreStatus::Failed;
    *jewelsAfter = account.jewels;
    return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
}

}  // namespace server
