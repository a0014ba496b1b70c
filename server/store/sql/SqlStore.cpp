/*
 * Keeps player accounts in a SQL database: opening the store, login, reading accounts and what
 * belongs to them, small account edits and bans. The account reads share one column list and one
 * row reader, so a record looks the same whichever key found it. Commands that change state run as
 * a lambda under Retrying and open their own SqlTransaction. Returning before Commit leaves their
 * work uncommitted, and a conflict runs the whole lambda again, so outputs have to be set afresh
 * inside it. The plain reads run without a transaction or retry.
 */
#include "server/store/sql/SqlStore.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "base/Log.h"
#include "server/store/StoreCounters.h"
#include "server/store/sql/SqlMigrations.h"
#include "server/store/sql/SqlTransaction.h"

namespace server {
namespace {

// ReadAccountRow reads these columns by position, so a change of order or number here has to be
// made there too. The subquery at the end names accounts.id, so a statement using the list must
// select from accounts without an alias.
#define STYLIST_ACCOUNT_COLUMNS                                                                            \
    "id, google_id, nick_name, friend_code, security_code, login_key, jewels, alba_index, alba_end_time, " \
    "today_alba_cnt, upload_lock_end, vote_lock_end, birth_year, birth_month, recommended_by, banned, "    \
    "ban_reason, hack_ban_until, (SELECT COUNT(*) FROM hack_reports WHERE user_id = accounts.id)"

// Steps a bound SELECT of STYLIST_ACCOUNT_COLUMNS to its one row.
StoreStatus ReadAccountRow(SqlStatement& row, AccountRecord* out) {
    // Done on the first step means that no row matched, which is NotFound; other results apart
    // from Row are database failures. In both cases *out stays as it was.
    const StepResult code = row.Step();
    if (code != StepResult::Row)
        return code == StepResult::Done ? StoreStatus::NotFound : StoreStatus::Failed;
    out->id = row.Int(0);
    out->googleId = row.Text(1);
    out->nickName = row.Text(2);
    out->friendCode = static_cast<int>(row.Int(3));
    out->securityCode = row.Text(4);
    out->loginKey = static_cast<int>(row.Int(5));
    out->jewels = row.Int(6);
    out->albaIndex = static_cast<int>(row.Int(7));
    out->albaEndTime = row.Int(8);
    out->todayAlbaCnt = static_cast<int>(row.Int(9));
    out->uploadLockEnd = row.Int(10);
    out->voteLockEnd = row.Int(11);
    out->birthYear = static_cast<int>(row.Int(12));
    out->birthMonth = static_cast<int>(row.Int(13));
    // NULL means that no recommender is recorded and becomes nullopt, so it stays distinct from a
    // stored 0.
    out->recommendedBy = row.IsNull(14) ? std::nullopt : std::optional<int>(static_cast<int>(row.Int(14)));
    out->banned = row.Int(15) != 0;
    out->banReason = row.Text(16);
    out->hackBanUntil = row.Int(17);
    // Counted from hack_reports on each read and not kept in a column, so adding or deleting
    // reports changes it without an account update.
    out->hackReports = static_cast<int>(row.Int(18));
    return StoreStatus::Ok;
}

// A ban by hand has no end, while a hack ban ends at its own time: with hackBanUntil 1000 the
// account is banned at 999 and free at 1000.
bool IsBanned(const AccountRecord& account, long long now) {
    return account.banned || account.hackBanUntil > now;
}

}  // namespace

// Takes ownership of the connection and hands out a store only once the schema is migrated. A null
// connection gives nullptr without touching *error.
std::unique_ptr<SqlStore> SqlStore::Open(std::unique_ptr<SqlConnection> connection, std::string* error) {
    if (connection == nullptr) return nullptr;
    if (!MigrateSchema(*connection, error)) return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SqlStore>(new SqlStore(std::move(connection)));
}

// The wait is random between 1 ms and 2^attempt ms, with the exponent capped at 6: 1 to 2 ms after
// the first attempt, 1 to 8 ms after the third. The generator is thread_local, so threads share no
// random state and need no lock for it.
void SqlStore::BackOff(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    const int most = 1 << std::min(attempt, 6);  // up to 64 ms
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % most)));
    CountStoreRetry();
}

// Expects exactly one row. The second Step has to report Done, so that the statement has run to
// its end before the caller goes on; *id may already be set when this returns false.
bool SqlStore::InsertReturningId(SqlStatement& insert, long long* id) {
    if (insert.Step() != StepResult::Row) return false;
    if (id != nullptr) *id = insert.Int(0);
    return insert.Step() == StepResult::Done;
}

StoreStatus SqlStore::Ping() {
    auto select = m_Db->Prepare("SELECT 1");
    return select.Step() == StepResult::Row && select.Int(0) == 1 ? StoreStatus::Ok : StoreStatus::Failed;
}

StoreStatus SqlStore::ReadAccount(long long userId, AccountRecord* out) {
    auto select = m_Db->Prepare("SELECT " STYLIST_ACCOUNT_COLUMNS " FROM accounts WHERE id = ?");
    return ReadAccountRow(select.Bind(1, userId), out);
}

StoreStatus SqlStore::ReadAccountByGoogleId(const std::string& googleId, AccountRecord* out) {
    auto select = m_Db->Prepare("SELECT " STYLIST_ACCOUNT_COLUMNS " FROM accounts WHERE google_id = ?");
    return ReadAccountRow(select.Bind(1, googleId), out);
}

// The values bind to the placeholders in order, so the account id goes last in the statements used
// here. SQLite and PostgreSQL count matched rows, not altered ones: setting the same value again
// is Ok, and zero changes means there is no such account. The template's body is in this source
// file, so only code here can instantiate it.
template <typename... Values>
StoreStatus SqlStore::UpdateAccount(const char* sql, const Values&... values) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        if (!m_Db->Prepare(sql).BindAll(values...).Run()) return StoreStatus::Failed;
        if (m_Db->Changes() == 0) return StoreStatus::NotFound;
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Finds the account by its Google id or creates it, and issues the new login key in the same
// transaction. The status becomes Ok only after the commit, so created, keyIssued and the account
// count only together with Ok.
LoginOutcome SqlStore::LoginAccount(const LoginInput& input) {
    return Retrying([&]() -> LoginOutcome {
        LoginOutcome outcome;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return outcome;

        StoreStatus found = ReadAccountByGoogleId(input.googleId, &outcome.account);
        if (found == StoreStatus::Failed) return outcome;
        if (found == StoreStatus::NotFound && !input.mayCreate) {
            outcome.status = StoreStatus::Refused;
            return outcome;
        }
        if (found == StoreStatus::NotFound) {
            // A fresh friend code. The transaction's isolation keeps a free code free until commit (a
            // concurrent taker makes one of the two run again).
            int code = 0;
            // Tries up to 32 candidates. Row means the code is taken and the loop goes on, Done
            // means it is free, and a failed lookup ends the command. A missing source or a
            // candidate of 0 or less stops the search at once.
            for (int attempt = 0; attempt < 32 && code == 0; ++attempt) {
                const int candidate = input.friendCodeSource ? input.friendCodeSource() : 0;
                if (candidate <= 0) break;
                auto taken = m_Db->Prepare("SELECT 1 FROM accounts WHERE friend_code = ?");
                const StepResult step = taken.Bind(1, static_cast<long long>(candidate)).Step();
                if (step == StepResult::Done) code = candidate;
                if (step != StepResult::Done && step != StepResult::Row) return outcome;
            }
            if (code == 0) {
                base::LogError("store: no free friend code for a new account");
                return outcome;
            }
            auto insert = m_Db->Prepare(
                "INSERT INTO accounts (google_id, nick_name, friend_code, security_code, login_key, jewels, "
                "created_at) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id");
            long long id = 0;
            if (!InsertReturningId(insert.BindAll(input.googleId, input.nickName, code, input.securityCode,
                                                  input.newLoginKey, input.startingJewels, input.now),
                                   &id)) {
                return outcome;
            }
            if (input.welcomeMail && !InsertMail(id, *input.welcomeMail, nullptr)) return outcome;
            // Reads the new row back, so that columns the INSERT left to their defaults are in the
            // answer as well.
            if (ReadAccount(id, &outcome.account) != StoreStatus::Ok) return outcome;
            outcome.created = true;
            outcome.keyIssued = true;
        } else if (!IsBanned(outcome.account, input.now)) {
            auto update = m_Db->Prepare("UPDATE accounts SET login_key = ? WHERE id = ?");
            if (!update.BindAll(input.newLoginKey, outcome.account.id).Run()) return outcome;
            outcome.account.loginKey = input.newLoginKey;
            outcome.keyIssued = true;
        }
        if (!transaction.Commit()) return outcome;
        outcome.status = StoreStatus::Ok;
        return outcome;
    });
}

StoreStatus SqlStore::GetAccount(long long userId, AccountRecord* out) {
    return ReadAccount(userId, out);
}

StoreStatus SqlStore::GetOwnedItems(long long userId, std::vector<int>* items) {
    items->clear();
    auto select = m_Db->Prepare("SELECT item_index FROM owned_items WHERE user_id = ? ORDER BY item_index");
    select.Bind(1, userId);
    StepResult code;
    while ((code = select.Step()) == StepResult::Row) items->push_back(static_cast<int>(select.Int(0)));
    // The loop ends on the end of the rows as well as on an error, and only Done tells them apart.
    // After Failed the list may hold part of the items.
    return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

StoreStatus SqlStore::GetJobCounts(long long userId, std::vector<std::pair<int, int>>* counts) {
    counts->clear();
    auto select =
        m_Db->Prepare("SELECT alba_index, count FROM job_counts WHERE user_id = ? ORDER BY alba_index");
    select.Bind(1, userId);
    StepResult code;
    while ((code = select.Step()) == StepResult::Row) {
        counts->emplace_back(static_cast<int>(select.Int(0)), static_cast<int>(select.Int(1)));
    }
    return code == StepResult::Done ? StoreStatus::Ok : StoreStatus::Failed;
}

StoreStatus SqlStore::SetNickName(long long userId, const std::string& nickName) {
    return UpdateAccount("UPDATE accounts SET nick_name = ? WHERE id = ?", nickName, userId);
}

StoreStatus SqlStore::SetBirth(long long userId, int year, int month) {
    return UpdateAccount("UPDATE accounts SET birth_year = ?, birth_month = ? WHERE id = ?", year, month,
                         userId);
}

// Stores the report and, once the reports reach the threshold, the ban in one transaction, so
// neither is committed without the other.
StoreStatus SqlStore::ReportHack(long long userId, const std::string& detail, long long now, int banThreshold,
                                 long long banUntil, bool* banned) {
    return Retrying([&]() -> StoreStatus {
        *banned = false;
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        AccountRecord account;
        const StoreStatus found = ReadAccount(userId, &account);
        if (found != StoreStatus::Ok) return found;
        if (!m_Db->Prepare("INSERT INTO hack_reports (user_id, detail, reported_at) VALUES (?, ?, ?)")
                 .BindAll(userId, detail, now)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // The count was read before the INSERT, hence the + 1 for this report: with a threshold of
        // 3, two earlier reports make the third one ban.
        if (account.hackReports + 1 >= banThreshold) {
            // A ban that already runs longer is kept: a stored end of 500 stays when banUntil is
            // 300. *banned is set in that case too.
            if (!m_Db->Prepare("UPDATE accounts SET hack_ban_until = CASE WHEN hack_ban_until > ? THEN "
                               "hack_ban_until ELSE ? END "
                               "WHERE id = ?")
                     .BindAll(banUntil, banUntil, userId)
                     .Run()) {
                return StoreStatus::Failed;
            }
            *banned = true;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Leaves hack_ban_until alone, so the two kinds of ban stand side by side until ClearBans lifts
// both.
StoreStatus SqlStore::SetBan(long long userId, const std::string& reason) {
    return UpdateAccount("UPDATE accounts SET banned = 1, ban_reason = ? WHERE id = ?", reason, userId);
}

StoreStatus SqlStore::ClearBans(long long userId) {
    return Retrying([&]() -> StoreStatus {
        SqlTransaction transaction(*m_Db);
        if (!transaction.Begun()) return StoreStatus::Failed;
        if (!m_Db->Prepare("UPDATE accounts SET banned = 0, ban_reason = '', hack_ban_until = 0 WHERE id = ?")
                 .Bind(1, userId)
                 .Run()) {
            return StoreStatus::Failed;
        }
        // Asked before the DELETE below, because the count has to be that of the account UPDATE.
        if (m_Db->Changes() == 0) return StoreStatus::NotFound;
        // The reports go with the bans; if they stayed, the next single report could reach the
        // threshold and ban the account again.
        if (!m_Db->Prepare("DELETE FROM hack_reports WHERE user_id = ?").Bind(1, userId).Run()) {
            return StoreStatus::Failed;
        }
        return transaction.Commit() ? StoreStatus::Ok : StoreStatus::Failed;
    });
}

// Overwrites the end without comparing, so unlike ReportHack it can also shorten a ban. The stored
// reports stay.
StoreStatus SqlStore::SetHackBan(long long userId, long long until) {
    return UpdateAccount("UPDATE accounts SET hack_ban_until = ? WHERE id = ?", until, userId);
}

}  // namespace server
