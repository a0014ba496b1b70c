/*
 * Builds the world a game test runs in: a temporary folder with small tables, a fresh database and
 * a request handler that reads the test's clock. A GameFixture writes its tables first and then
 * loads a handler from them; Login stores the session that later calls use by default. The same
 * database helpers also serve as a list of store kinds, each able to make an empty database and
 * run raw SQL on it. PostgreSQL databases are schemas on one cluster shared by the whole program.
 */
#include "tests/server/game/GameFixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "server/rules/GameRulesLoader.h"
#include "server/store/OpenStore.h"
#include "tests/server/support/PgCluster.h"

namespace gametest {

// The process id keeps parallel test programs apart and the counter keeps folders within one
// program apart, as in "stylist-game-4242-0". A folder left by an earlier process with the same id
// is removed first, so the test starts empty.
TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    m_Path = (std::filesystem::temp_directory_path() /
              ("stylist-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                 .string();
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

// The overload with an error code is used so that a failed removal does not throw out of the
// destructor.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

void WriteFixtureTables(const std::string& folder) {
    // The folders must exist before the writes below, since an ofstream does not create them.
    std::filesystem::create_directories(folder + "/client/GameTable");
    std::filesystem::create_directories(folder + "/assets/text");
    // Binary mode keeps the line ends exactly as written here, on every platform. In the tables,
    // both ALB3 rows name item 20 in their last column, so that item must stay in ITM6.
    auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    // index|Category|ItemName|Icon|Resource|BuyType|isShow|Price|Point|SubCat|ShowArm|UnlockPoint
    write(folder + "/client/GameTable/ITM6",
          "index|cat|name|icon|res|buy|show|price|point|sub|arm|unlock\r\n"
          "0|1|body|i0|r0|0|1|0|0|1|0|0\r\n"
          "10|2|dress|i10|r10|1|1|300|5|1|0|0\r\n"
          "|2|skipped|i|r|1|1|1|1|1|0|0\r\n"
          "11|3|ribbon|i11|r11|1|1|50|2|1|0|0\r\n"
          "20|3|job prize|i20|r20|2|1|0|3|1|0|0\r\n"
          "30|3|first|i30|r30|3|1|0|3|1|0|0\r\n"
          "40|4|video|i40|r40|4|1|0|4|1|0|0\r\n"
          "50|4|event|i50|r50|100|1|0|1|1|0|0\r\n"
          "60|4|free|i60|r60|7|1|0|1|1|0|0\r\n"
          "853|18|room|i853|bg853|0|1|0|0|1|0|0\r\n");
    // 15 columns: index|nameKo|nameEn|image|ani|min|ruby|open|boyKo|boyEn|face|love|talkKo|talkEn|item
    write(folder + "/client/GameTable/ALB3",
          "idx|ko|en|img|ani|min|ruby|open|bk|be|face|love|tk|te|item\r\n"
          "1|a|a|img|ani|1.5|10|0|b|b|f|100|t|t|20\r\n"
          "2|b|b|img|ani|3|20|0|b|b|f|100|t|t|20\r\n");
    write(folder + "/assets/text/BadWords.txt", "badword\r\n\xEB\xB0\x94\xEB\xB3\xB4\n\n");  // "바보"
}

servertest::PgCluster& SharedPgCluster(std::string* error) {
    // Both statics are set up once, on the first call, even with several threads. A failed start
    // is remembered and not tried again, but the reason is written anew for each caller. On
    // success *error is left untouched, so callers must pass an empty string and test it before
    // using the cluster.
    static servertest::PgCluster cluster;
    static const bool started = [] {
        if (servertest::PgCluster::ServerBinDir().empty()) return false;
        return cluster.Start();
    }();
    if (!started) {
        *error =
            servertest::PgCluster::ServerBinDir().empty()
                ? "PostgreSQL's server binaries (initdb, pg_ctl) are not installed: run scripts/install-deps"
                : "the test cluster did not start: " + cluster.Error();
    }
    return cluster;
}

namespace {

// Runs one statement on a PostgreSQL database; the first value of the first row.
bool PgExec(const std::string& conninfo, const std::string& sql, std::string* value, std::string* error) {
    // PQconnectdb normally hands back an object even when the connection fails; it holds the error
    // text and still has to be released with PQfinish.
    PGconn* connection = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        // *value stays as it was when there is no row or the value is NULL, so a caller cannot
        // tell those two apart.
        if (ok && value != nullptr && PQntuples(result) > 0 && PQnfields(result) > 0 &&
            !PQgetisnull(result, 0, 0))
            *value = PQgetvalue(result, 0, 0);
        PQclear(result);
    }
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    if (!ok && error != nullptr) *error = PQerrorMessage(connection);
    PQfinish(connection);
    return ok;
}

// Two ways to return "": with *skip filled when the cluster is not available, or with *skip empty
// when creating the schema failed, which is recorded as a test failure instead.
std::string NewPgDatabase(std::string* skip) {
    servertest::PgCluster& cluster = SharedPgCluster(skip);
    if (!skip->empty()) return "";
    static std::atomic<int> counter{0};
    const std::string schema = "store_" + std::to_string(counter++);
    std::string error;
    if (!PgExec(cluster.ConnectionString(), "CREATE SCHEMA " + schema, nullptr, &error)) {
        ADD_FAILURE() << "CREATE SCHEMA " << schema << ": " << error;
        return "";
    }
    // The encoded option reads "-c search_path=store_0" for the first database, so table names
    // without a schema land in this test's own schema. Joining with "&" relies on Uri() already
    // having a query part.
    return cluster.Uri() + "&options=-c%20search_path%3D" + schema;
}

}  // namespace

std::string NewPostgresDatabase(std::string* skip) {
    return NewPgDatabase(skip);
}

bool PostgresExec(const std::string& database, const std::string& sql, std::string* value,
                  std::string* error) {
    return PgExec(database, sql, value, error);
}

long long NewStoreAccount(server::Store& store, const std::string& googleId, long long jewels,
                          int friendCode) {
    server::LoginInput input;
    input.googleId = googleId;
    input.nickName = "nick-" + googleId;
    input.securityCode = "s";
    input.startingJewels = jewels;
    input.newLoginKey = 77;
    input.now = 1000;
    // The source gives the same code each time it is asked, so a test can force two accounts to
    // want one code.
    input.friendCodeSource = [friendCode] { return friendCode; };
    const server::LoginOutcome outcome = store.LoginAccount(input);
    EXPECT_EQ(outcome.status, server::StoreStatus::Ok);
    return outcome.account.id;
}

bool ExecSql(const std::string& database, const std::string& sql, std::string* value, std::string* error) {
    // rfind with position 0 only matches at the start, so this is a prefix test. The index below
    // depends on the order in StoreKinds(): SQLite first, PostgreSQL second.
    const bool postgres = database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
    return StoreKinds()[postgres ? 1 : 0].exec(database, sql, value, error);
}

const std::vector<StoreKind>& StoreKinds() {
    static const std::vector<StoreKind> kinds = {
        StoreKind{
            "Sqlite",
            [](const std::string& folder, std::string*) { return "sqlite:" + folder + "/store.sqlite"; },
            [](const std::string& database, const std::string& sql, std::string* value, std::string* error) {
                sqlite3* db = nullptr;
                sqlite3_stmt* statement = nullptr;
                // The steps stop at the first failure. The busy timeout waits up to five seconds
                // for a lock held by the store's own connection to the same file.
                bool ok =
                    sqlite3_open(database.substr(std::string("sqlite:").size()).c_str(), &db) == SQLITE_OK &&
                    sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
                if (ok) {
                    // One step is enough to run a statement that returns no rows or to fetch the
                    // first row of a query.
                    const int step = sqlite3_step(statement);
                    ok = step == SQLITE_ROW || step == SQLITE_DONE;
                    if (step == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
                        *value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                }
                // The message is read before the handle is closed. The statement is finalized
                // before the close, because sqlite3_close refuses while one is open; both calls
                // accept null after an early failure.
                if (!ok) *error = sqlite3_errmsg(db);
                sqlite3_finalize(statement);
                sqlite3_close(db);
                return ok;
            },
            "SELECT typeof(jewels) FROM accounts", "integer"},
        StoreKind{"Postgres", [](const std::string&, std::string* skip) { return NewPgDatabase(skip); },
                  PgExec, "SELECT pg_typeof(jewels)::text FROM accounts", "bigint"},
    };
    return kinds;
}

std::string GameFixture::ChooseDatabase(const std::string& folder) {
    // STYLIST_GAME_STORE=postgres plays every game test on a PostgreSQL database instead.
    const char* kind = std::getenv("STYLIST_GAME_STORE");
    if (kind == nullptr || std::string(kind) != "postgres") return "sqlite:" + folder + "/db/game.sqlite";
    if (servertest::PgCluster::ServerBinDir().empty()) {
        // The static initializer prints the notice once per program, not once per fixture.
        static const bool told = [] {
            std::fprintf(stderr,
                         "PostgreSQL's server binaries are not installed: the game tests run on SQLite\n");
            return true;
        }();
        (void)told;
        return "sqlite:" + folder + "/db/game.sqlite";
    }
    // The binaries are there, so a database that cannot be made counts as a failure here and not
    // as a reason to fall back to SQLite.
    std::string skip;
    std::string database = NewPostgresDatabase(&skip);
    if (database.empty()) ADD_FAILURE() << "STYLIST_GAME_STORE=postgres: " << skip;
    return database;
}

GameFixture::GameFixture(server::EconomySettings economy) : m_Economy(economy) {
    // The tables must be on disk before NewHandler loads the rules from them. The folder and the
    // database setting are ready by now, as members are initialized before the body runs.
    WriteFixtureTables(m_Folder.Path());
    m_Handler = NewHandler();
}

GameFixture::GameFixture(server::EconomySettings economy,
                         const std::function<void(const std::string&)>& moreTables)
    : m_Economy(economy) {
    WriteFixtureTables(m_Folder.Path());
    // Runs after the fixture's own tables, so it may also replace one of them.
    moreTables(m_Folder.Path() + "/client/GameTable");
    m_Handler = NewHandler();
}

server::ServerSettings GameFixture::Settings() const {
    server::ServerSettings settings;
    settings.cipherKey = std::string(32, 'k');
    settings.database = m_Database;
    settings.gameTables = m_Folder.Path() + "/client/GameTable";
    settings.economy = m_Economy;
    return settings;
}

// Each handler loads the rules and opens the store anew, but reads m_Now through the fixture, so
// moving the clock affects all of them at once. A handler must therefore not be called after its
// fixture is gone. The checks are EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::unique_ptr<server::RequestHandler> GameFixture::NewHandler() {
    const server::ServerSettings settings = Settings();
    std::string error;
    auto rules =
        server::LoadGameRules(settings.gameTables, server::DefaultBadWordsFile(settings.gameTables), &error);
    EXPECT_NE(rules, nullptr) << error;
    auto store = server::OpenStore(settings.database, &error);
    EXPECT_NE(store, nullptr) << error;
    return std::make_unique<server::GameService>(std::move(store), rules, m_Economy,
                                                 [this] { return m_Now; });
}

server::Answer GameFixture::Call(const std::string& select, const Fields& fields, const Session& session) {
    server::Request request;
    request.select = select;
    request.fields.emplace_back("select", select);
    for (const auto& field : fields) request.fields.push_back(field);
    // The session goes last, after the test's own fields, and nothing is replaced: a test that
    // passes "LoginKey" itself sends both.
    request.fields.emplace_back("UserIDLoginKey", session.id);
    request.fields.emplace_back("LoginKey", session.key);
    return m_Handler->Handle(request);
}

server::Answer GameFixture::Call(const std::string& select, const Fields& fields) {
    return Call(select, fields, m_Last);
}

Session GameFixture::Login(const std::string& googleId, const std::string& nickName) {
    // There is no session yet, so the request goes out with an empty id and the key "-1". Fields 1
    // and 4 of the answer become the new session; a shorter answer gives an empty one and leaves
    // m_Last alone.
    const server::Answer answer =
        Call("login", {{"GoogleID", googleId}, {"GoogleUserNickName", nickName}, {"UserNickName", nickName}},
             Session{"", "-1"});
    EXPECT_EQ(answer.command, "login");
    EXPECT_EQ(answer.result, "1");
    const std::vector<std::string> fields = Fields0(answer);
    if (fields.size() < 5) return {};
    m_Last = Session{fields[1], fields[4]};
    return m_Last;
}

std::vector<std::string> GameFixture::Fields0(const server::Answer& answer) {
    const auto records = protocol::SplitRecords(answer.payload);
    if (records.empty()) return {};
    std::vector<std::string> fields;
    // The fields are copied into strings so the result stays valid after the answer is gone.
    for (std::string_view field : protocol::SplitFields(records[0])) fields.emplace_back(field);
    return fields;
}

}  // namespace gametest
