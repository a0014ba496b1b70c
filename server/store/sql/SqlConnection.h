#pragma once
// One database connection as the store sees it: prepared statements from a
// cache, fixed SQL for the schema, and write transactions. Each I/O thread
// keeps its own; a connection is never used by two threads at once.

#include <string>

#include "server/store/sql/SqlStatement.h"

namespace server {

enum class SqlDialect { Sqlite, Postgres };

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;

    virtual SqlDialect Dialect() const = 0;
    // A cached prepared statement; invalid (and logged) when the SQL does not compile.
    // sql must be a string literal: the cache is keyed by its address, which saves
    // hashing the text on every request.
    virtual SqlStatement Prepare(const char* sql) = 0;
    // Runs fixed SQL, possibly several statements (the schema); never text from outside.
    virtual bool Exec(const std::string& sql) = 0;
    // Rows the last INSERT, UPDATE or DELETE changed.
    virtual long long Changes() const = 0;
    virtual std::string LastError() const = 0;

    // A transaction whose reads and writes no concurrent one can interleave
    // with (SQLite: the write lock up front; PostgreSQL: SERIALIZABLE).
    virtual bool BeginWrite() = 0;
    // A write transaction for a command whose every check rests on a row it locks
    // first (an UPDATE of that row) and whose other changes commute (count = count
    // + 1): concurrent ones then wait for each other's rows instead of failing.
    // PostgreSQL: READ COMMITTED; SQLite has only the one kind.
    virtual bool BeginRowLocked() { return BeginWrite(); }
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;

    // Held around a migration so that two processes starting at once do not
    // both migrate; SQLite's write lock already does that.
    virtual bool LockSchema() { return true; }
    virtual void UnlockSchema() {}

    // Whether a statement or a commit met a Conflict since the last call; the
    // store then runs the whole command again.
    bool TakeConflict() {
        const bool seen = m_Conflict;
        m_Conflict = false;
        return seen;
    }

  protected:
    void NoteConflict() { m_Conflict = true; }

  private:
    bool m_Conflict = false;
};

}  // namespace server
