/*
 * Brings a database file from its recorded schema version to the wanted one. MigrateSqlite takes
 * the write lock, reads the version, runs the missing entries of kMigrations in order and records
 * the new version, all in one transaction. Any failure returns before the commit, so the file
 * keeps its former schema and version together.
 */
#include "server/store/sqlite/SqliteMigrations.h"

#include <array>

#include "server/store/sqlite/SqliteDatabase.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace server {
namespace {

// The position is the version: entry 0 takes a file from version 0 to 1, so new entries go at the
// end and the array size grows with them. Entry 4 rebuilds costumes because SQLite's ALTER TABLE
// cannot add AUTOINCREMENT. It copies the ids unchanged, and creates the index again because
// dropping the old table dropped it too. No table refers to costumes, so the drop breaks no
// foreign key.
constexpr std::array<const char*, 4> kMigrations = {
    // 1: accounts, ownership, jobs, costumes, contest entries, mail, tampering reports.
    R"SQL(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    google_id TEXT NOT NULL UNIQUE,
    nick_name TEXT NOT NULL,
    friend_code INTEGER NOT NULL UNIQUE,
    security_code TEXT NOT NULL,
    login_key INTEGER NOT NULL,
    jewels INTEGER NOT NULL CHECK (jewels >= 0),
    alba_index INTEGER NOT NULL DEFAULT -1,
    alba_end_time INTEGER NOT NULL DEFAULT 0,
    today_alba_cnt INTEGER NOT NULL DEFAULT 0,
    upload_lock_end INTEGER NOT NULL DEFAULT 0,
    vote_lock_end INTEGER NOT NULL DEFAULT 0,
    birth_year INTEGER NOT NULL DEFAULT 0,
    birth_month INTEGER NOT NULL DEFAULT 0,
    recommended_by INTEGER,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_reason TEXT NOT NULL DEFAULT '',
    hack_ban_until INTEGER NOT NULL DEFAULT 0,
    video_day INTEGER NOT NULL DEFAULT 0,
    video_count INTEGER NOT NULL DEFAULT 0,
    video_last INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE TABLE owned_items (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    item_index INTEGER NOT NULL,
    acquired_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, item_index)
) WITHOUT ROWID;
CREATE TABLE job_counts (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    alba_index INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (user_id, alba_index)
) WITHOUT ROWID;
CREATE TABLE costumes (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    costume TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX costumes_by_user ON costumes (user_id, id);
CREATE TABLE contest_entries (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    costume TEXT NOT NULL,
    like_count INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE INDEX contest_entries_by_user ON contest_entries (user_id);
CREATE TABLE mails (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    from_text TEXT NOT NULL,
    to_text TEXT NOT NULL,
    kind TEXT NOT NULL,
    message TEXT NOT NULL,
    temp_value INTEGER NOT NULL,
    value INTEGER NOT NULL,
    send_time INTEGER NOT NULL,
    collected INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX mails_by_user ON mails (user_id, collected, id);
CREATE TABLE hack_reports (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    detail TEXT NOT NULL,
    reported_at INTEGER NOT NULL
);
CREATE INDEX hack_reports_by_user ON hack_reports (user_id);
)SQL",
    // 2: the UTC day the daily job count belongs to.
    R"SQL(
ALTER TABLE accounts ADD COLUMN alba_day INTEGER NOT NULL DEFAULT 0;
)SQL",
    // 3: contest vote rounds: the entries dealt to each voter and whether the round was voted on.
    R"SQL(
CREATE TABLE contest_rounds (
    user_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    video INTEGER NOT NULL,
    voted INTEGER NOT NULL DEFAULT 0,
    dealt_at INTEGER NOT NULL
);
CREATE TABLE contest_round_entries (
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    position INTEGER NOT NULL,
    entry_id INTEGER NOT NULL REFERENCES contest_entries(id),
    likes_at_deal INTEGER NOT NULL,
    PRIMARY KEY (user_id, position)
) WITHOUT ROWID;
CREATE INDEX contest_entries_by_likes ON contest_entries (like_count DESC, id);
)SQL",
    // 4: costume ids are never handed out twice, so a replayed delete cannot hit a newer costume.
    R"SQL(
CREATE TABLE costumes_v4 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES accounts(id),
    costume TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
INSERT INTO costumes_v4 (id, user_id, costume, created_at) SELECT id, user_id, costume, created_at FROM costumes;
DROP TABLE costumes;
ALTER TABLE costumes_v4 RENAME TO costumes;
CREATE INDEX costumes_by_user ON costumes (user_id, id);
)SQL",
};

}  // namespace

// The newest version this build knows, which is simply the number of migrations.
int SqliteSchemaVersion() {
    return static_cast<int>(kMigrations.size());
}

bool MigrateSqlite(SqliteDatabase& database, std::string* error, int targetVersion) {
    // A negative or too large target means the newest version: with four migrations, -1 and 9 both
    // give 4, while 2 stays 2. A target of 0 runs no migration.
    const long long target =
        targetVersion < 0 || targetVersion > SqliteSchemaVersion() ? SqliteSchemaVersion() : targetVersion;
    // The message is built before the transaction is dropped, so LastError still describes the
    // failed call and not the rollback.
    auto fail = [&](const std::string& text) {
        if (error != nullptr) *error = text;
        return false;
    };
    // Under the write lock, so two connections opening a fresh file do not both migrate.
    SqliteTransaction transaction(database);
    if (!transaction.Begun()) return fail("cannot lock the database: " + database.LastError());
    // Must come before the SELECT below, which would not compile on a fresh file without the
    // table.
    if (!database.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        return fail("cannot create schema_version: " + database.LastError());
    }
    long long version = 0;
    {
        // The inner block drops this statement, and so resets it, before the migrations run. A
        // SELECT still open on its row could make a DROP TABLE fail as locked.
        auto select = database.Prepare("SELECT version FROM schema_version");
        // A fresh file has no row yet. One is inserted with version 0, so the UPDATE at the end
        // has a row to change.
        if (select.Step() == SQLITE_ROW) {
            version = select.Int(0);
        } else if (!database.Prepare("INSERT INTO schema_version (version) VALUES (0)").Run()) {
            return fail("cannot write schema_version: " + database.LastError());
        }
    }
    // Compared with the newest known version, not with target, so a file already past a smaller
    // target is accepted and left as it is.
    if (version > SqliteSchemaVersion()) {
        return fail("the database has schema version " + std::to_string(version) +
                    ", newer than this server's " + std::to_string(SqliteSchemaVersion()));
    }
    // version is both the number of migrations done and the index of the next one. From version 2
    // to target 4, indexes 2 and 3 run, which are migrations 3 and 4, hence next + 1 in the
    // message.
    for (long long next = version; next < target; ++next) {
        // Exec runs the statements of one entry in turn and stops at the first that fails.
        if (!database.Exec(kMigrations[static_cast<std::size_t>(next)])) {
            return fail("migration " + std::to_string(next + 1) + " failed: " + database.LastError());
        }
    }
    // Skipped when nothing ran, so the version is never lowered. The UPDATE needs no WHERE because
    // the table holds a single row.
    if (version < target) {
        auto update = database.Prepare("UPDATE schema_version SET version = ?");
        if (!update.Bind(1, target).Run()) {
            return fail("cannot write schema_version: " + database.LastError());
        }
    }
    if (!transaction.Commit()) return fail("cannot commit the migration: " + database.LastError());
    return true;
}

}  // namespace server
