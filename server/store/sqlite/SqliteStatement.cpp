/*
 * A short-lived handle on a statement that SqliteDatabase caches. Values are bound in a chain,
 * then Run or Step executes the statement, and the destructor makes it ready for its next user.
 */
#include "server/store/sqlite/SqliteStatement.h"

#include "base/Log.h"

namespace server {

SqliteStatement::~SqliteStatement() {
    if (m_Statement != nullptr) {
        // Reset, not finalized, as the cache still owns the statement. This also ends an
        // unfinished SELECT and keeps old values out of the next use.
        sqlite3_reset(m_Statement);
        sqlite3_clear_bindings(m_Statement);
    }
}

SqliteStatement& SqliteStatement::Bind(int index, long long value) {
    if (m_Statement == nullptr) return *this;
    // A failed bind is noted in m_Ok instead of being returned, so the chain can go on.
    if (sqlite3_bind_int64(m_Statement, index, value) != SQLITE_OK) m_Ok = false;
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    if (m_Statement == nullptr) return *this;
    if (sqlite3_bind_text(m_Statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        m_Ok = false;
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (m_Statement == nullptr) return *this;
    if (sqlite3_bind_null(m_Statement, index) != SQLITE_OK) m_Ok = false;
    return *this;
}

int SqliteStatement::Step() {
    if (!Valid()) return SQLITE_MISUSE;
    const int code = sqlite3_step(m_Statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        base::LogError("sqlite: ", sqlite3_errmsg(sqlite3_db_handle(m_Statement)), " in ",
                       sqlite3_sql(m_Statement));
    }
    return code;
}

bool SqliteStatement::Run() {
    // True only when the statement finishes at its first step; one that returns a row counts as
    // false.
    return Step() == SQLITE_DONE;
}

long long SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(m_Statement, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
    // NULL becomes an empty string, so use IsNull where the difference matters.
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column)));
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(m_Statement, column) == SQLITE_NULL;
}

}  // namespace server
