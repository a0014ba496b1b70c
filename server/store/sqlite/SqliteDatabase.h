#pragma once
// One SQLite connection (one per I/O thread) with its cache of prepared
// statements. WAL mode and a busy timeout let the threads' connections share
// the file; writers queue behind BEGIN IMMEDIATE instead of failing.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/store/sqlite/SqliteStatement.h"

namespace server {

class SqliteDatabase {
  public:
    static std::unique_ptr<SqliteDatabase> Open(const std::string& path, std::string* error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs fixed SQL (pragmas, migrations); never text from outside.
    bool Exec(const char* sql);
    // A cached prepared statement; invalid (and logged) when the SQL does not compile.
    // sql must be a string literal: the cache is keyed by its address, which saves
    // hashing the text on every request.
    SqliteStatement Prepare(const char* sql);
    long long Changes() const { return sqlite3_changes64(m_Db); }
    long long LastInsertId() const { return sqlite3_last_insert_rowid(m_Db); }
    std::string LastError() const { return sqlite3_errmsg(m_Db); }

  private:
    explicit SqliteDatabase(sqlite3* db) : m_Db(db) {}

    sqlite3* m_Db;
    std::unordered_map<const char*, sqlite3_stmt*> m_Cache;
};

}  // namespace server
