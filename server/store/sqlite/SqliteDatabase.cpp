/*
 * Opens and configures a SQLite connection and keeps the raw statements it compiles. Prepare lends
 * them out as SqliteStatement handles, which reset a statement when dropped but leave finalizing
 * it to this class.
 */
#include "server/store/sqlite/SqliteDatabase.h"

#include "base/Log.h"

namespace server {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error != nullptr)
            *error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // Needed even though the open failed, as SQLite usually hands back a handle to carry the
        // error message.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 1);
    // NORMAL is durable against a crash of the process in WAL mode; only a
    // power loss may drop the last transactions.
    if (!database->Exec("PRAGMA journal_mode=WAL") || !database->Exec("PRAGMA synchronous=NORMAL") ||
        !database->Exec("PRAGMA foreign_keys=ON")) {
        if (error != nullptr) *error = "cannot set up database " + path + ": " + database->LastError();
        return nullptr;
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go before the connection: sqlite3_close refuses while one is still live.
    for (auto& [sql, statement] : m_Cache) sqlite3_finalize(statement);
    sqlite3_close(m_Db);
}

bool SqliteDatabase::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        base::LogError("sqlite: ", message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    auto found = m_Cache.find(sql);
    if (found != m_Cache.end()) return SqliteStatement(found->second);
    sqlite3_stmt* statement = nullptr;
    // PERSISTENT tells SQLite that the statement will be kept for long and reused.
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        base::LogError("sqlite: cannot prepare: ", sqlite3_errmsg(m_Db));
        return SqliteStatement(nullptr);
    }
    // Only compiled statements are stored, so a failed one is compiled afresh at the next call.
    m_Cache.emplace(sql, statement);
    return SqliteStatement(statement);
}

}  // namespace server
