/*
 * Implements the general SqlConnection and SqlCursor interfaces on the SQLite C API. The
 * connection owns its cursors through m_Cache and each cursor owns one compiled statement, so a
 * statement handed out by Prepare is valid only while the connection lives.
 */
#pragma once
// One SQLite connection (one per I/O thread) with its cache of prepared
// statements. WAL mode and a busy timeout let the threads' connections share
// the file; writers queue behind BEGIN IMMEDIATE instead of failing.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/store/sql/SqlConnection.h"

namespace server {

// Owns the compiled statement and finalizes it once, which is why copying is deleted. Reset makes
// it ready for another run without compiling again.
class SqliteCursor : public SqlCursor {
  public:
    explicit SqliteCursor(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~SqliteCursor() override { sqlite3_finalize(m_Statement); }
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    bool BindInt(int index, long long value) override;
    bool BindText(int index, std::string_view text) override;
    bool BindNull(int index) override;
    bool BindReal(int index, double value) override;
    StepResult Step() override;
    long long Int(int column) const override;
    double Real(int column) const override;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

  private:
    sqlite3_stmt* m_Statement;
};

class SqliteConnection : public SqlConnection {
  public:
    static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string* error);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    SqlStatement Prepare(const char* sql) override;
    bool Exec(const std::string& sql) override;
    // Counts the rows of the latest finished INSERT, UPDATE or DELETE. A SELECT does not change
    // it, so read it before the next write.
    long long Changes() const override { return sqlite3_changes64(m_Db); }
    std::string LastError() const override { return sqlite3_errmsg(m_Db); }
    bool BeginWrite() override;
    bool Commit() override;
    void Rollback() override;

  private:
    explicit SqliteConnection(sqlite3* db) : m_Db(db) {}

    sqlite3* m_Db;
    // Must be emptied before m_Db is closed, since SQLite will not close a connection with live
    // statements.
    std::unordered_map<const char*, std::unique_ptr<SqliteCursor>> m_Cache;
};

}  // namespace server
