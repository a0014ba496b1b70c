#pragma once
// One PostgreSQL connection (one per I/O thread) with its prepared statements.
// Write transactions run at SERIALIZABLE, so a command's checks and changes
// hold against every other connection and process; a transaction the server
// gives up for a concurrent one's sake reports a Conflict, and the store runs
// the command again. A connection the server dropped is opened anew at the
// start of the next command.

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/sql/SqlConnection.h"

namespace server {

class PgConnection;

class PgCursor : public SqlCursor {
  public:
    PgCursor(PgConnection& connection, std::string sql, int parameters);
    ~PgCursor() override;
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;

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
    // The server-side statement for the bound types, prepared on first use:
    // Done with *name set, or why not.
    StepResult Prepared(const std::string** name);
    StepResult Execute();
    StepResult ExecuteOnce();

    PgConnection& m_Connection;
    std::string m_Sql;  // with $1..$n
    std::vector<std::string> m_Values;
    std::vector<bool> m_Null;
    std::vector<Oid> m_Types;
    // Statement names by the parameter types they were prepared for, valid
    // while the connection is the one they were prepared on.
    std::unordered_map<std::string, std::string> m_Names;
    long long m_Generation = -1;
    PGresult* m_Result = nullptr;
    int m_Row = -1;
};

class PgConnection : public SqlConnection {
  public:
    // conninfo: a libpq URI or key=value string.
    static std::unique_ptr<PgConnection> Open(const std::string& conninfo, std::string* error);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }
    SqlStatement Prepare(const char* sql) override;
    bool Exec(const std::string& sql) override;
    long long Changes() const override { return m_Changes; }
    std::string LastError() const override { return m_LastError; }
    bool BeginWrite() override;
    bool BeginRowLocked() override;
    bool Commit() override;
    void Rollback() override;
    bool LockSchema() override;
    void UnlockSchema() override;

  private:
    friend class PgCursor;
    explicit PgConnection(PGconn* connection) : m_Conn(connection) {}

    // Opens the connection again when the server dropped it, outside a transaction.
    void Revive();
    // The server dropped the connection, and no transaction of ours was on it.
    bool Lost() const { return !m_InTransaction && PQstatus(m_Conn) == CONNECTION_BAD; }
    // A fixed command without parameters; true when it ran.
    bool Command(const char* sql);
    // BEGIN at the given isolation, once more on a connection found lost.
    bool Begin(const char* begin);
    // Logs and keeps the error of a failed result; notes a conflict.
    StepResult Failure(const PGresult* result, const std::string& what);
    std::string NextName() { return "s" + std::to_string(++m_Statements); }

    PGconn* m_Conn;
    std::unordered_map<const char*, std::unique_ptr<PgCursor>> m_Cache;
    long long m_Generation = 0;  // counts reconnections; server-side statements die with a connection
    long long m_Statements = 0;
    long long m_Changes = 0;
    bool m_InTransaction = false;
    std::string m_LastError;
};

// The connection string with connect_timeout=5 unless it names a timeout itself.
std::string WithConnectTimeout(const std::string& conninfo);

// The SQL with each ? outside quotes numbered $1, $2, ...; *count gets how many.
std::string NumberPlaceholders(const char* sql, int* count);

}  // namespace server
