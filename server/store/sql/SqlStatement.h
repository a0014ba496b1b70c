#pragma once
// A prepared statement borrowed from its connection's cache. Values are only
// ever bound, never spliced into SQL. It resets itself when it goes out of
// scope so the cached statement can be used again.
//
// The SQL the store writes is the part both engines speak: "?" placeholders,
// INSERT ... ON CONFLICT, RETURNING, CASE in place of scalar max()/min().

#include <cmath>
#include <string>
#include <string_view>

namespace server {

enum class StepResult {
    Row,
    Done,
    Error,
    // The database gave up this transaction because a concurrent one changed
    // what it read (a serialization failure or a deadlock): the whole command
    // may run again.
    Conflict,
};

// What a backend implements for one prepared statement. Parameters are
// numbered from 1, columns from 0.
class SqlCursor {
  public:
    virtual ~SqlCursor() = default;
    virtual bool BindInt(int index, long long value) = 0;
    virtual bool BindText(int index, std::string_view text) = 0;
    virtual bool BindNull(int index) = 0;
    virtual bool BindReal(int index, double value) = 0;
    virtual StepResult Step() = 0;
    virtual long long Int(int column) const = 0;
    virtual double Real(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
    // Drops the bindings and any rows left, ready for the next use.
    virtual void Reset() = 0;
};

class SqlStatement {
  public:
    explicit SqlStatement(SqlCursor* cursor) : m_Cursor(cursor) {}
    ~SqlStatement() {
        if (m_Cursor != nullptr) m_Cursor->Reset();
    }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept : m_Cursor(other.m_Cursor), m_Ok(other.m_Ok) {
        other.m_Cursor = nullptr;
    }

    bool Valid() const { return m_Cursor != nullptr && m_Ok; }

    SqlStatement& Bind(int index, long long value) {
        if (m_Cursor != nullptr && !m_Cursor->BindInt(index, value)) m_Ok = false;
        return *this;
    }
    SqlStatement& Bind(int index, std::string_view text) {
        if (m_Cursor != nullptr && !m_Cursor->BindText(index, text)) m_Ok = false;
        return *this;
    }
    // Only finite numbers: the engines disagree on infinities and NaN.
    SqlStatement& Bind(int index, double value) {
        if (!std::isfinite(value) || (m_Cursor != nullptr && !m_Cursor->BindReal(index, value))) m_Ok = false;
        return *this;
    }
    SqlStatement& BindNull(int index) {
        if (m_Cursor != nullptr && !m_Cursor->BindNull(index)) m_Ok = false;
        return *this;
    }

    template <typename... Values>
    SqlStatement& BindAll(const Values&... values) {
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }

    // Row, Done, or why not; errors are logged by the backend.
    StepResult Step() { return Valid() ? m_Cursor->Step() : StepResult::Error; }
    // Runs a statement that returns no rows; true on success.
    bool Run() { return Step() == StepResult::Done; }

    long long Int(int column) const { return m_Cursor->Int(column); }
    double Real(int column) const { return m_Cursor->Real(column); }
    std::string Text(int column) const { return m_Cursor->Text(column); }
    bool IsNull(int column) const { return m_Cursor->IsNull(column); }

  private:
    void BindOne(int index, long long value) { Bind(index, value); }
    void BindOne(int index, int value) { Bind(index, static_cast<long long>(value)); }
    void BindOne(int index, double value) { Bind(index, value); }
    void BindOne(int index, float value) { Bind(index, static_cast<double>(value)); }
    void BindOne(int index, std::string_view text) { Bind(index, text); }
    void BindOne(int index, const std::string& text) { Bind(index, std::string_view(text)); }
    void BindOne(int index, const char* text) { Bind(index, std::string_view(text)); }

    SqlCursor* m_Cursor;
    bool m_Ok = true;
};

}  // namespace server
