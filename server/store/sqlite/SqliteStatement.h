#pragma once
// A prepared statement borrowed from the connection's cache. Values are only
// ever bound, never spliced into SQL. Resets itself when it goes out of scope
// so the cached statement can be used again.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace server {

class SqliteStatement {
  public:
    explicit SqliteStatement(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept : m_Statement(other.m_Statement), m_Ok(other.m_Ok) {
        other.m_Statement = nullptr;
    }

    bool Valid() const { return m_Statement != nullptr && m_Ok; }

    // Parameters are numbered from 1.
    SqliteStatement& Bind(int index, long long value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindNull(int index);

    template <typename... Values>
    SqliteStatement& BindAll(const Values&... values) {
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Runs a statement that returns no rows; true on success.
    bool Run();

    long long Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    void BindOne(int index, long long value) { Bind(index, value); }
    void BindOne(int index, int value) { Bind(index, static_cast<long long>(value)); }
    void BindOne(int index, std::string_view text) { Bind(index, text); }
    void BindOne(int index, const std::string& text) { Bind(index, std::string_view(text)); }
    void BindOne(int index, const char* text) { Bind(index, std::string_view(text)); }

    sqlite3_stmt* m_Statement;
    bool m_Ok = true;
};

}  // namespace server
