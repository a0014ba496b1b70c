/*
 * Runs SQL on one SQLite connection through cursors that are compiled once and then reused. Open
 * sets up the connection, Prepare finds or compiles a cursor in m_Cache and hands it out wrapped
 * in a SqlStatement, and the cursor's Step turns SQLite's codes into Row, Done or Error. The
 * transaction calls are themselves cached statements, while Exec bypasses the cache. Errors are
 * logged here, and callers see only a false, an Error or an empty statement.
 */
#include "server/store/sqlite/SqliteConnection.h"

#include "base/Log.h"
#include "server/store/StoreCounters.h"

namespace server {

bool SqliteCursor::BindInt(int index, long long value) {
    return sqlite3_bind_int64(m_Statement, index, value) == SQLITE_OK;
}

bool SqliteCursor::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    return sqlite3_bind_text(m_Statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteCursor::BindNull(int index) {
    return sqlite3_bind_null(m_Statement, index) == SQLITE_OK;
}

bool SqliteCursor::BindReal(int index, double value) {
    return sqlite3_bind_double(m_Statement, index, value) == SQLITE_OK;
}

StepResult SqliteCursor::Step() {
    const int code = sqlite3_step(m_Statement);
    if (code == SQLITE_ROW) return StepResult::Row;
    if (code == SQLITE_DONE) return StepResult::Done;
    base::LogError("sqlite: ", sqlite3_errmsg(sqlite3_db_handle(m_Statement)), " in ",
                   sqlite3_sql(m_Statement));
    CountStoreError();
    return StepResult::Error;
}

// A NULL column reads as 0; IsNull tells the two apart.
long long SqliteCursor::Int(int column) const {
    return sqlite3_column_int64(m_Statement, column);
}

double SqliteCursor::Real(int column) const {
    return sqlite3_column_double(m_Statement, column);
}

std::string SqliteCursor::Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. Using the count keeps any zero bytes inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column)));
}

bool SqliteCursor::IsNull(int column) const {
    return sqlite3_column_type(m_Statement, column) == SQLITE_NULL;
}

void SqliteCursor::Reset() {
    // Resetting ends a half-read SELECT, which would otherwise hold its read lock. It does not
    // clear bound values, so those are cleared separately.
    sqlite3_reset(m_Statement);
    sqlite3_clear_bindings(m_Statement);
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must never use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error != nullptr)
            *error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // A failed open usually still returns a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns db, so the early return below closes it too.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 1);
    // NORMAL is durable against a crash of the process in WAL mode; only a
    // power loss may drop the last transactions.
    if (!connection->Exec("PRAGMA journal_mode=WAL") || !connection->Exec("PRAGMA synchronous=NORMAL") ||
        !connection->Exec("PRAGMA foreign_keys=ON")) {
        if (error != nullptr) *error = "cannot set up database " + path + ": " + connection->LastError();
        return nullptr;
    }
    return connection;
}

SqliteConnection::~SqliteConnection() {
    m_Cache.clear();  // statements are finalized before the connection closes
    sqlite3_close(m_Db);
}

bool SqliteConnection::Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        base::LogError("sqlite: ", message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The cache compares the address of sql, not its text, so sql must outlive the connection
// unchanged, as a string literal does. Repeated calls from one place share one cursor, so two uses
// of it must not overlap. SQL that fails to compile is not cached and is tried again next time.
SqlStatement SqliteConnection::Prepare(const char* sql) {
    auto found = m_Cache.find(sql);
    if (found != m_Cache.end()) return SqlStatement(found->second.get());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        base::LogError("sqlite: cannot prepare: ", sqlite3_errmsg(m_Db));
        return SqlStatement(nullptr);
    }
    auto& cursor = m_Cache[sql];
    cursor = std::make_unique<SqliteCursor>(statement);
    return SqlStatement(cursor.get());
}

bool SqliteConnection::BeginWrite() {
    // IMMEDIATE takes the write lock at once, so a transaction that reads first cannot fail later
    // when it turns to writing.
    return Prepare("BEGIN IMMEDIATE").Run();
}

bool SqliteConnection::Commit() {
    return Prepare("COMMIT").Run();
}

void SqliteConnection::Rollback() {
    Prepare("ROLLBACK").Run();
}

}  // namespace server
