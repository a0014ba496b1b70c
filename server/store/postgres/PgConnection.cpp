/*
 * Runs SQL against PostgreSQL through libpq. A statement passes from Prepare, which hands out a
 * cached cursor, through the Bind calls, which keep values as text with a type each, to Step,
 * which executes on its first call and afterwards walks the rows libpq already holds. Failed
 * results end in Failure, which splits conflicts from plain errors. A generation number ties
 * cursors to the connection: reconnecting raises it, and a cursor then forgets its server-side
 * names. Reconnecting is held back while m_InTransaction is set.
 */
#include "server/store/postgres/PgConnection.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "server/store/StoreCounters.h"

namespace server {
namespace {

// The types values are sent as (pg_type.h's INT8OID and TEXTOID).
constexpr Oid kBigint = 20;
constexpr Oid kText = 25;
constexpr Oid kDouble = 701;

// Serialization failure, deadlock: the transaction lost to a concurrent one and may run again.
bool IsConflict(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

void QuietNotice(void*, const char* message) {
    base::LogDebug("postgres: ", OneLine(message));
}

// Any number the server prints, as a whole number (booleans as 1 and 0).
long long ParseInt(const char* text) {
    // The exact parse comes first because a double would round large values such as
    // 9007199254740993. Text it does not fully consume falls through: "12.7" becomes 12, while "f"
    // and an empty string become 0.
    long long value = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, code] = std::from_chars(text, end, value);
    if (code == std::errc() && rest == end) return value;
    if (std::strcmp(text, "t") == 0) return 1;
    return static_cast<long long>(std::strtod(text, nullptr));
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

// Copies the SQL character by character: a = ? AND b = '?' becomes a = $1 AND b = '?' with a count
// of 1. That count sizes the cursor's arrays, so it is also the highest index a Bind accepts.
std::string NumberPlaceholders(const char* sql, int* count) {
    std::string out;
    *count = 0;
    char quote = 0;
    for (const char* p = sql; *p != '\0'; ++p) {
        if (quote != 0) {
            if (*p == quote) quote = 0;  // a doubled quote closes and opens again: the same
        } else if (*p == '\'' || *p == '"') {
            quote = *p;
        } else if (*p == '?') {
            out += '$' + std::to_string(++*count);
            continue;
        }
        out += *p;
    }
    return out;
}

// Parameters start as null with type 0, so one left unbound is sent as SQL NULL.
PgCursor::PgCursor(PgConnection& connection, std::string sql, int parameters)
    : m_Connection(connection),
      m_Sql(std::move(sql)),
      m_Values(static_cast<std::size_t>(parameters)),
      m_Null(static_cast<std::size_t>(parameters), true),
      m_Types(static_cast<std::size_t>(parameters), 0) {}

PgCursor::~PgCursor() {
    PQclear(m_Result);
}

bool PgCursor::BindInt(int index, long long value) {
    if (index < 1 || index > static_cast<int>(m_Values.size())) return false;
    const auto i = static_cast<std::size_t>(index - 1);
    m_Values[i] = std::to_string(value);
    m_Null[i] = false;
    m_Types[i] = kBigint;
    return true;
}

bool PgCursor::BindText(int index, std::string_view text) {
    if (index < 1 || index > static_cast<int>(m_Values.size())) return false;
    // The server keeps no NUL in text; refuse rather than cut the value short.
    if (text.find('\0') != std::string_view::npos) return false;
    const auto i = static_cast<std::size_t>(index - 1);
    m_Values[i].assign(text);
    m_Null[i] = false;
    m_Types[i] = kText;
    return true;
}

bool PgCursor::BindReal(int index, double value) {
    if (index < 1 || index > static_cast<int>(m_Values.size())) return false;
    const auto i = static_cast<std::size_t>(index - 1);
    char text[32];
    // Seventeen digits give the same double back.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    if (written.ec != std::errc()) return false;
    m_Values[i].assign(text, written.ptr);
    m_Null[i] = false;
    m_Types[i] = kDouble;
    return true;
}

bool PgCursor::BindNull(int index) {
    if (index < 1 || index > static_cast<int>(m_Values.size())) return false;
    const auto i = static_cast<std::size_t>(index - 1);
    m_Values[i].clear();
    m_Null[i] = true;
    m_Types[i] = 0;  // the server infers it
    return true;
}

// A server-side statement has fixed parameter types, so each combination gets its own. A bigint
// and a text make the key "20,25,"; the same SQL with a null second value makes "20,0," and a
// second name. The pointer handed out aims into m_Names and is good until that map is cleared.
StepResult PgCursor::Prepared(const std::string** name) {
    // The cursor starts at -1 and the connection at 0, so the first use passes here too. A new
    // session does not know the names prepared on the old one.
    if (m_Generation != m_Connection.m_Generation) {
        m_Names.clear();
        m_Generation = m_Connection.m_Generation;
    }
    std::string types;
    for (Oid type : m_Types) types += std::to_string(type) + ',';
    auto found = m_Names.find(types);
    if (found == m_Names.end()) {
        std::string fresh = m_Connection.NextName();
        Result prepared(PQprepare(m_Connection.m_Conn, fresh.c_str(), m_Sql.c_str(),
                                  static_cast<int>(m_Types.size()), m_Types.data()));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            return m_Connection.Failure(prepared.get(), "preparing " + m_Sql);
        found = m_Names.emplace(std::move(types), std::move(fresh)).first;
    }
    *name = &found->second;
    return StepResult::Done;
}

StepResult PgCursor::Execute() {
    // Two attempts at most. Inside a transaction Lost() is false and the error goes back to the
    // caller: the earlier statements went with the old session, and rerunning this one alone would
    // split the command. The bindings are kept for the second attempt, which prepares afresh
    // because Revive raised the generation.
    for (int attempt = 0;; ++attempt) {
        const StepResult result = ExecuteOnce();
        // A connection the server dropped (say, on a restart of the database) shows only
        // when used: outside a transaction, connect again and run the statement once more.
        if (result != StepResult::Error || attempt > 0 || !m_Connection.Lost()) return result;
        PQclear(m_Result);
        m_Result = nullptr;
        m_Connection.Revive();
    }
}

StepResult PgCursor::ExecuteOnce() {
    const std::string* name = nullptr;
    const StepResult prepared = Prepared(&name);
    if (prepared != StepResult::Done) return prepared;
    std::vector<const char*> values(m_Values.size());
    for (std::size_t i = 0; i < m_Values.size(); ++i) values[i] = m_Null[i] ? nullptr : m_Values[i].c_str();
    m_Result = PQexecPrepared(m_Connection.m_Conn, name->c_str(), static_cast<int>(values.size()),
                              values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_Result);
    // The failed result is kept while m_Row is still -1, which is how Step knows not to execute
    // again before a Reset.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) return m_Connection.Failure(m_Result, m_Sql);
    const char* command = PQcmdStatus(m_Result);
    // Other commands leave the count alone, so after an UPDATE of 3 rows a SELECT still leaves
    // Changes() at 3.
    if (std::strncmp(command, "INSERT", 6) == 0 || std::strncmp(command, "UPDATE", 6) == 0 ||
        std::strncmp(command, "DELETE", 6) == 0) {
        m_Connection.m_Changes = ParseInt(PQcmdTuples(m_Result));
    }
    m_Row = 0;
    return PQntuples(m_Result) > 0 ? StepResult::Row : StepResult::Done;
}

// The first call executes, later ones advance. With two rows the calls give Row, Row, Done; at
// Done m_Row is past the last row, so the readers below answer 0, empty or null instead of
// touching the result.
StepResult PgCursor::Step() {
    if (m_Result == nullptr) return Execute();
    if (m_Row < 0) return StepResult::Error;  // the execution failed: nothing to step through
    ++m_Row;
    return m_Row < PQntuples(m_Result) ? StepResult::Row : StepResult::Done;
}

long long PgCursor::Int(int column) const {
    if (m_Result == nullptr || m_Row < 0 || m_Row >= PQntuples(m_Result) ||
        PQgetisnull(m_Result, m_Row, column))
        return 0;
    return ParseInt(PQgetvalue(m_Result, m_Row, column));
}

double PgCursor::Real(int column) const {
    if (m_Result == nullptr || m_Row < 0 || m_Row >= PQntuples(m_Result) ||
        PQgetisnull(m_Result, m_Row, column))
        return 0;
    return std::strtod(PQgetvalue(m_Result, m_Row, column), nullptr);
}

std::string PgCursor::Text(int column) const {
    if (m_Result == nullptr || m_Row < 0 || m_Row >= PQntuples(m_Result)) return {};
    return std::string(PQgetvalue(m_Result, m_Row, column),
                       static_cast<std::size_t>(PQgetlength(m_Result, m_Row, column)));
}

bool PgCursor::IsNull(int column) const {
    return m_Result == nullptr || m_Row < 0 || m_Row >= PQntuples(m_Result) ||
           PQgetisnull(m_Result, m_Row, column) != 0;
}

// The null result makes the next Step execute again. m_Names stays, so reuse with the same types
// skips the prepare.
void PgCursor::Reset() {
    PQclear(m_Result);
    m_Result = nullptr;
    m_Row = -1;
    for (std::size_t i = 0; i < m_Values.size(); ++i) {
        m_Values[i].clear();
        m_Null[i] = true;
        m_Types[i] = 0;
    }
}

std::string WithConnectTimeout(const std::string& conninfo) {
    if (conninfo.find("connect_timeout") != std::string::npos) return conninfo;
    if (conninfo.find("://") == std::string::npos) return conninfo + " connect_timeout=5";
    return conninfo + (conninfo.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=5";
}

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& conninfo, std::string* error) {
    // An unreachable server must not hold an I/O thread for minutes (libpq waits for ever by default).
    PGconn* raw = PQconnectdb(WithConnectTimeout(conninfo).c_str());
    if (raw == nullptr || PQstatus(raw) != CONNECTION_OK) {
        if (error != nullptr) *error = "cannot connect: " + OneLine(raw ? PQerrorMessage(raw) : "no memory");
        PQfinish(raw);
        return nullptr;
    }
    PQsetNoticeProcessor(raw, QuietNotice, nullptr);
    return std::unique_ptr<PgConnection>(new PgConnection(raw));
}

PgConnection::~PgConnection() {
    m_Cache.clear();
    PQfinish(m_Conn);
}

void PgConnection::Revive() {
    if (m_InTransaction || PQstatus(m_Conn) == CONNECTION_OK) return;
    base::LogInfo("postgres: the connection was lost; connecting again");
    // PQreset keeps the same PGconn with its notice processor, so m_Conn stays valid. The
    // generation rises even when reconnecting fails, since the old session's names are gone either
    // way.
    PQreset(m_Conn);
    ++m_Generation;
    if (PQstatus(m_Conn) != CONNECTION_OK) {
        m_LastError = OneLine(PQerrorMessage(m_Conn));
        base::LogError("postgres: cannot connect again: ", m_LastError);
    }
}

// A conflict is noted for TakeConflict and logged at debug level only, without raising the error
// count. A null result has no message of its own, so the connection's is used.
StepResult PgConnection::Failure(const PGresult* result, const std::string& what) {
    m_LastError = OneLine(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(m_Conn));
    if (m_LastError.empty()) m_LastError = OneLine(PQerrorMessage(m_Conn));
    if (IsConflict(result)) {
        NoteConflict();
        base::LogDebug("postgres: ", m_LastError, " (the command runs again)");
        return StepResult::Conflict;
    }
    base::LogError("postgres: ", m_LastError, " in ", what);
    CountStoreError();
    return StepResult::Error;
}

SqlStatement PgConnection::Prepare(const char* sql) {
    Revive();
    auto found = m_Cache.find(sql);
    if (found != m_Cache.end()) return SqlStatement(found->second.get());
    int count = 0;
    std::string numbered = NumberPlaceholders(sql, &count);
    // The cursor is made without asking the server, so bad SQL shows at the first Step. One
    // literal has one cursor: two live SqlStatements for it would share bindings and rows, and the
    // first to end would reset the other.
    auto& cursor = m_Cache[sql];
    cursor = std::make_unique<PgCursor>(*this, std::move(numbered), count);
    return SqlStatement(cursor.get());
}

bool PgConnection::Command(const char* sql) {
    Result result(PQexec(m_Conn, sql));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        Failure(result.get(), sql);
        return false;
    }
    return true;
}

bool PgConnection::Exec(const std::string& sql) {
    Revive();
    return Command(sql.c_str());
}

bool PgConnection::BeginWrite() {
    return Begin("BEGIN ISOLATION LEVEL SERIALIZABLE");
}

bool PgConnection::BeginRowLocked() {
    return Begin("BEGIN ISOLATION LEVEL READ COMMITTED");
}

bool PgConnection::Begin(const char* begin) {
    Revive();
    m_InTransaction = Command(begin);
    // A failed BEGIN leaves m_InTransaction false, which lets Lost() and Revive act. Trying again
    // repeats no work, as no statement of the transaction has run.
    if (!m_InTransaction && Lost()) {
        Revive();
        m_InTransaction = Command(begin);
    }
    return m_InTransaction;
}

bool PgConnection::Commit() {
    m_InTransaction = false;
    Result result(PQexec(m_Conn, "COMMIT"));
    // COMMIT of a transaction that failed earlier answers "ROLLBACK", not an error.
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK ||
        std::strcmp(PQcmdStatus(result.get()), "COMMIT") != 0) {
        // SERIALIZABLE can report a conflict as late as COMMIT; Failure notes it so the command
        // can run again. The "ROLLBACK" answer carries no error, so it only returns false.
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) Failure(result.get(), "COMMIT");
        return false;
    }
    return true;
}

void PgConnection::Rollback() {
    m_InTransaction = false;
    // On a dead connection there is nothing to undo: the server drops an open transaction with its
    // session.
    if (PQstatus(m_Conn) == CONNECTION_OK) Result(PQexec(m_Conn, "ROLLBACK"));
}

bool PgConnection::LockSchema() {
    // One key for the store's schema: the second process waits here until the first has migrated.
    return Exec("SELECT pg_advisory_lock(8461001)");
}

// The lock belongs to the session, so this does not reconnect first as Exec would: a new session
// would not hold it.
void PgConnection::UnlockSchema() {
    Command("SELECT pg_advisory_unlock(8461001)");
}

}  // namespace server
