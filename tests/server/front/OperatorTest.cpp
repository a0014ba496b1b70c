// What an operator of the real server program relies on: the health check,
// the metrics listener, draining on SIGTERM, several processes on one port
// and the online backup of a database that is being written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Record.h"
#include "tests/server/front/RawConnection.h"
#include "tests/server/support/PgCluster.h"
#include "tests/server/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using servertest::RawConnection;
using servertest::TestClient;
using servertest::TestServer;
using servertest::TestServerOptions;
using ::testing::AllOf;
using ::testing::Ge;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// A file that does not exist reads as empty text, so callers can poll for a log before the program
// has written it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The metrics listener's address from the program's second line of output.
std::string MetricsAddress(const TestServer& server) {
    const std::string prefix = "metrics on ";
    // Polls for about two seconds (200 times 10 ms), as the line may come after the server already
    // counts as started.
    for (int i = 0; i < 200; ++i) {
        const std::string out = ReadFile(server.Folder() + "/stdout.log");
        const auto at = out.find(prefix);
        const auto end = at == std::string::npos ? at : out.find('\n', at);
        if (end != std::string::npos) return out.substr(at + prefix.size(), end - at - prefix.size());
        std::this_thread::sleep_for(10ms);
    }
    return {};
}

// A scrape, parsed: every sample by its series ("name{labels}"), and each line
// that is not of the text format.
struct Scrape {
    long status = 0;
    std::map<std::string, double> samples;
    std::vector<std::string> problems;

    // A series that is absent reads as 0, so a counter that first shows up in a later scrape still
    // has a usable difference. Being const it adds nothing to the map. Where absence itself
    // matters, tests ask samples.count instead.
    double operator[](const std::string& series) const {
        const auto it = samples.find(series);
        return it == samples.end() ? 0.0 : it->second;
    }
};

// Gets a page of the metrics listener and sorts its lines: HELP and TYPE comments and blank lines
// are skipped, samples go into the map, and whatever else is left goes to problems for the caller
// to check.
Scrape Fetch(const std::string& address, const std::string& path = "/metrics") {
    TestClient http("http://" + address + "/", "0123456789abcdef");
    const auto reply = http.Request("GET", "http://" + address + path);
    Scrape scrape;
    scrape.status = reply.status;
    // Must match the whole line. Group 1 is the name with its labels, which is the map key, and
    // group 5 the value. A label value may hold escaped quotes. A line with a timestamp after the
    // value does not match and so counts as a problem.
    static const std::regex kSample(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*(\{([a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\.)*",?)*\})?) (\S+))");
    static const std::regex kComment(
        R"(# (HELP [a-zA-Z_:][a-zA-Z0-9_:]* .*|TYPE [a-zA-Z_:][a-zA-Z0-9_:]* (counter|gauge|histogram)))");
    std::istringstream lines(reply.body);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (line.empty() || std::regex_match(line, kComment)) continue;
        if (!std::regex_match(line, match, kSample)) {
            scrape.problems.push_back(line);
            continue;
        }
        const std::string value = match[5];
        char* end = nullptr;
        // strtod also reads "+Inf" and "NaN", which the text format allows as values.
        const double number = std::strtod(value.c_str(), &end);
        // Three ways to fail: no number at all, bytes left after the number as in "12x", or a
        // series already seen. For a duplicate the first value stays in the map.
        if (end == value.c_str() || *end != '\0' || scrape.samples.count(match[1]) != 0) {
            scrape.problems.push_back(line);
            continue;
        }
        scrape.samples[match[1]] = number;
    }
    return scrape;
}

// Builds the key exactly as the server prints it; label order and spacing matter, since samples
// are looked up by plain text.
std::string Requests(const std::string& command, const std::string& result) {
    return "stylist_requests_total{command=\"" + command + "\",result=\"" + result + "\"}";
}

TEST(Operator, HealthCheckAnswersWhileTheDatabaseIsReachable) {
    TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    auto client = server.Client();
    const auto health =
        client.Request("GET", "http://127.0.0.1:" + std::to_string(server.Port()) + "/healthz");
    EXPECT_EQ(health.status, 200) << health.error;
    EXPECT_EQ(health.body, "ok\n");
    // The game's endpoint stays POST only, and the health check is no game command.
    const auto post = client.Request("POST", "http://127.0.0.1:" + std::to_string(server.Port()) + "/healthz",
                                     "data=x", "application/x-www-form-urlencoded");
    EXPECT_EQ(post.status, 404);
}

// A server on a PostgreSQL cluster of the test's own, database "stylist".
class OperatorOnPostgres : public ::testing::Test {
  protected:
    // A skip or a failed assertion in here keeps the test body from running, so the tests can rely
    // on a running cluster with its database.
    void SetUp() override {
        if (servertest::PgCluster::ServerBinDir().empty())
            GTEST_SKIP() << "the PostgreSQL server package is not installed";
        ASSERT_TRUE(cluster.Start()) << cluster.Error();
        ASSERT_TRUE(cluster.CreateDatabase("stylist")) << cluster.Error();
    }

    // A new fixture, and so a new cluster, is made for each test. It outlives the server, which is
    // a local of the test body.
    servertest::PgCluster cluster;
};

// The load balancer takes a process out while its database is down and back
// in once it answers again; the process itself stays up throughout.
TEST_F(OperatorOnPostgres, HealthCheckFailsWhileThePostgresDatabaseIsDownAndRecovers) {
    TestServerOptions options;
    options.database = cluster.Uri("stylist");
    TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    auto client = server.Client();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/healthz";
    // Asks afresh on each call, through the same client, so the three checks below follow the
    // database down and up again.
    auto health = [&] { return client.Request("GET", url).status; };
    EXPECT_EQ(health(), 200);

    ASSERT_TRUE(cluster.Pause()) << cluster.Error();
    EXPECT_EQ(health(), 503);
    // The assertion wants an answer of some kind, which shows that the process still serves; the
    // next one wants that answer to be the error command.
    const auto login = client.Login("while-down", "Dora");
    ASSERT_TRUE(login) << client.LastError();
    EXPECT_EQ(login->command, "error") << "a request meanwhile gets the error answer";

    ASSERT_TRUE(cluster.Resume()) << cluster.Error();
    // There is no waiting or retrying here: the first check after the cluster resumes must already
    // succeed.
    EXPECT_EQ(health(), 200);

    // A PostgreSQL database is backed up with its own tool.
    std::string output;
    // The refusal has status 1, names the tool to use and leaves no file behind at the target
    // path.
    EXPECT_EQ(server.Admin({"backup", server.Folder() + "/copy"}, &output), 1);
    EXPECT_THAT(output, HasSubstr("pg_dump"));
    EXPECT_FALSE(std::filesystem::exists(server.Folder() + "/copy"));
    EXPECT_TRUE(server.Stop()) << server.Log();
}

// With several processes the town is counted in the database at each scrape.
// A count that waits on a lock holds up neither new game connections nor the
// scrape itself for longer than the metrics' statement time.
TEST_F(OperatorOnPostgres, AScrapeWaitingOnTheDatabaseHoldsUpNoGameConnection) {
    TestServerOptions options;
    options.database = cluster.Uri("stylist");
    // Port 0 lets the system pick a free port, so tests can run side by side; the real one is read
    // from the program's output.
    options.extraJson = "\"metrics_listen\":\"127.0.0.1:0\"";
    TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string address = MetricsAddress(server);
    ASSERT_THAT(address, StartsWith("127.0.0.1:")) << ReadFile(server.Folder() + "/stdout.log");

    // Another session locks the town's table until the test is done (or, should
    // the server be stuck behind it, for at most 20 seconds).
    std::atomic<bool> locked{false}, done{false};
    // The lock lives in a transaction, so this thread keeps one session open from BEGIN to
    // ROLLBACK. ACCESS EXCLUSIVE conflicts with every other table lock, even that of a plain
    // SELECT, so a count of the town has to wait.
    std::thread holder([&] {
        PGconn* db = PQconnectdb(cluster.ConnectionString("stylist").c_str());
        PQclear(PQexec(db, "BEGIN"));
        PGresult* lock = PQexec(db, "LOCK TABLE town_presence IN ACCESS EXCLUSIVE MODE");
        // Stays false when the connection or the lock failed, and the wait below then gives up
        // after about five seconds.
        locked = PQresultStatus(lock) == PGRES_COMMAND_OK;
        PQclear(lock);
        for (int i = 0; i < 2000 && !done; ++i) std::this_thread::sleep_for(10ms);
        PQclear(PQexec(db, "ROLLBACK"));
        PQfinish(db);
    });
    for (int i = 0; i < 500 && !locked; ++i) std::this_thread::sleep_for(10ms);
    if (!locked) {
        // The holder has to be released and joined before FAIL returns from the test: destroying a
        // std::thread that is still joinable ends the whole program.
        done = true;
        holder.join();
        FAIL() << "the town's table could not be locked";
    }

    // Taken before the scraper starts, so the login's and the scrape's times are measured from the
    // same moment.
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start);
    };
    std::atomic<long long> scrapedAfterMs{-1};
    Scrape scrape;
    std::thread scraper([&] {
        // Written by this thread without a lock; the test reads scrape only after the join, which
        // makes that sound.
        scrape = Fetch(address);
        scrapedAfterMs = since().count();
    });
    std::this_thread::sleep_for(300ms);  // the scrape now waits on the lock

    auto client = server.Client();
    const auto login = client.Login("while-scraped", "Sera");
    // Read before the join below, otherwise the login's time would include the rest of the scrape.
    const long long loginAfterMs = since().count();
    // The order matters: the scrape has to end while the lock is still held, so done is set only
    // after this join. Setting it earlier would free the table and prove nothing about the
    // scrape's own time limit.
    scraper.join();
    done = true;
    holder.join();
    // The login is asserted only now, with both threads joined, because a failing ASSERT leaves
    // the function at once.
    ASSERT_TRUE(login) << client.LastError();
    EXPECT_EQ(login->result, "1");
    EXPECT_THAT(loginAfterMs, ::testing::Lt(3000)) << "a new connection waited for the scrape";
    // The page is still served with status 200 although the count could not get at its table.
    EXPECT_EQ(scrape.status, 200);
    EXPECT_THAT(scrapedAfterMs.load(), ::testing::Lt(6000)) << "the scrape waited for the lock";
    EXPECT_TRUE(server.Stop()) << server.Log();
}

TEST(Operator, MetricsCountRequestsByCommandAndResult) {
    TestServerOptions options;
    options.extraJson = "\"metrics_listen\":\"127.0.0.1:0\"";
    TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string address = MetricsAddress(server);
    ASSERT_THAT(address, StartsWith("127.0.0.1:")) << ReadFile(server.Folder() + "/stdout.log");

    // The baseline: request counts are checked as the difference between this scrape and the one
    // after the traffic.
    const Scrape before = Fetch(address);
    ASSERT_EQ(before.status, 200);
    EXPECT_THAT(before.problems, IsEmpty());

    auto client = server.Client();
    const auto login = client.Login("metrics-device", "Mina");
    ASSERT_TRUE(login) << client.LastError();
    ASSERT_EQ(login->result, "1");
    // Three good calls; the wrong key below adds a fourth call of the same command with another
    // result.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.Send("getcharinfo"));
    const auto town = client.Send("reportmypos", {{"UserID", client.UserId()},
                                                  {"id", "0"},
                                                  {"LastChatMessage", ""},
                                                  {"PosX", "10"},
                                                  {"PosY", "20"},
                                                  {"CostumeIndex", "-1,-1,-1"},
                                                  {"StageType", "0"}});
    ASSERT_TRUE(town) << client.LastError();
    ASSERT_EQ(town->result, "1") << town->payload;
    // Counted under "other". Labels made from whatever names clients send would let the number of
    // series grow without bound.
    ASSERT_TRUE(client.Send("nosuchcommand"));  // a name the server does not serve gets no label of its own
    // The escapes decode to "!!!", which yields no command, so it counts as "none" with result
    // "refused", while the HTTP status is 200 all the same.
    EXPECT_EQ(client.Post("data=%21%21%21").status, 200);  // refused before any command
    // A second client carries the false login key, which leaves the first one's login as it is.
    TestClient wrongKey = server.Client();
    wrongKey.SetLogin(client.UserId(), "12345");
    ASSERT_TRUE(wrongKey.Send("getcharinfo"));

    const Scrape after = Fetch(address);
    ASSERT_EQ(after.status, 200);
    EXPECT_THAT(after.problems, IsEmpty());
    auto rise = [&](const std::string& series) { return after[series] - before[series]; };
    EXPECT_EQ(rise(Requests("login", "1")), 1);
    EXPECT_EQ(rise(Requests("getcharinfo", "1")), 3);
    EXPECT_EQ(rise(Requests("getcharinfo", "keyerror")), 1);
    EXPECT_EQ(rise(Requests("other", "error")), 1);
    EXPECT_EQ(rise(Requests("none", "refused")), 1);
    // Looks for the series itself, since the index operator would give 0 for a missing one as well
    // as for one that stands at zero.
    EXPECT_EQ(after.samples.count(Requests("nosuchcommand", "error")), 0u);

    // The histogram: cumulative buckets ending in +Inf at the count, with a sum.
    const std::string count = "stylist_request_duration_seconds_count{command=\"getcharinfo\"}";
    // Three good calls and one with a key error: the duration has no result label, so all 4 land
    // in one histogram.
    EXPECT_EQ(rise(count), 4);
    EXPECT_EQ(after["stylist_request_duration_seconds_bucket{command=\"getcharinfo\",le=\"+Inf\"}"],
              after[count]);
    EXPECT_GT(after["stylist_request_duration_seconds_sum{command=\"getcharinfo\"}"], 0.0);
    double previous = 0;
    // Each bucket counts the requests up to its bound, so values may not fall from one bound to
    // the next. A bound missing from the page reads as 0 and fails here once a smaller one has
    // counted something.
    for (const char* le : {"0.0001", "0.001", "0.01", "0.1", "1", "10", "+Inf"}) {
        const double bucket = after["stylist_request_duration_seconds_bucket{command=\"getcharinfo\",le=\"" +
                                    std::string(le) + "\"}"];
        EXPECT_THAT(bucket, Ge(previous)) << "le=" << le;
        previous = bucket;
    }

    EXPECT_THAT(after["stylist_open_connections"], Ge(1.0));  // the client's keep-alive connection
    // The single player is the one whose position was reported above.
    EXPECT_EQ(after["stylist_players_in_town"], 1);
    for (const char* series : {"stylist_database_errors_total", "stylist_database_retries_total",
                               "stylist_refused_connections_total{reason=\"server_full\"}",
                               "stylist_refused_connections_total{reason=\"address_full\"}"}) {
        // These must be listed even when nothing has happened yet, hence a check for presence and
        // not for a value.
        EXPECT_EQ(after.samples.count(series), 1u) << series;
    }
    EXPECT_EQ(Fetch(address, "/elsewhere").status, 404);
}

// Follows three kinds of connection through a drain: one idle after a finished answer, one with
// its request half sent, and new ones tried after the signal.
TEST(Operator, TermAnswersTheRequestInFlightClosesIdleConnectionsAndRefusesNewOnes) {
    TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    auto client = server.Client();
    ASSERT_TRUE(client.Login("drain-device", "Dana"));

    // One full exchange first, so that the connection is in keep-alive with nothing outstanding
    // when the signal comes.
    RawConnection idle(address);
    ASSERT_TRUE(idle.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_THAT(idle.ReadResponse(), HasSubstr("200 OK"));

    // A slow client: half its request sent when the signal comes, the rest after.
    protocol::Record record;
    record.Set("select", "getcharinfo");
    record.Set("UserIDLoginKey", client.UserId());
    record.Set("LoginKey", client.LoginKey());
    const std::string request = RawConnection::Post("/api", client.EncodeBody(record));
    // Holds back the last 20 bytes. Content-Length still counts them, so the server cannot take
    // the request as complete before they arrive.
    const std::size_t half = request.size() - 20;
    RawConnection slow(address);
    ASSERT_TRUE(slow.Send(request.substr(0, half)));
    // Gives the server time to accept the connection and read the first part; otherwise the signal
    // could overtake it.
    std::this_thread::sleep_for(100ms);

    std::atomic<bool> stopped{false};
    // Runs beside the test because the drain waits for the slow request: called in this thread,
    // Stop would hold up the very bytes that the server is waiting for.
    std::thread stopper([&] { stopped = server.Stop(); });
    bool refused = false;
    // The moment the listener closes is not known, so new connections are tried for about five
    // seconds until one fails. Each probe closes itself at the end of its round.
    for (int i = 0; i < 500 && !refused; ++i) {
        RawConnection probe(address);
        refused = !probe.Connected();
        if (!refused) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(refused) << "a new connection is refused once the server drains";
    EXPECT_TRUE(idle.PeerClosed(5000)) << "an idle keep-alive connection is closed";

    // Sent only after new connections are known to be refused, so the answer is certain to be
    // given during the drain.
    ASSERT_TRUE(slow.Send(request.substr(half)));
    const std::string response = slow.ReadResponse(5000);
    // The request is answered in full, and the header tells the client not to reuse the
    // connection.
    EXPECT_THAT(response, AllOf(HasSubstr("200 OK"), HasSubstr("Connection: close")));
    const auto line = client.Decipher(RawConnection::Body(response));
    ASSERT_TRUE(line) << response;
    EXPECT_THAT(*line, StartsWith("getcharinfo"));
    // The result of Stop may be read only after this join.
    stopper.join();
    EXPECT_TRUE(stopped) << "exits with status 0 after the drain\n" << server.Log();
    EXPECT_THAT(server.Log(), HasSubstr("drained"));
}

TEST(Operator, DrainEndsAClientThatNeverFinishesAfterTenSeconds) {
    TestServerOptions options;
    // Set far above the ten seconds, so that this timeout cannot be what ends the stuck client;
    // the drain has to do it.
    options.extraJson = "\"header_timeout_seconds\":120";
    TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    RawConnection stuck("127.0.0.1:" + std::to_string(server.Port()));
    // The head takes 109 bytes, so the cut at 150 leaves 41 of the 200 body bytes sent, and the
    // rest never comes.
    ASSERT_TRUE(stuck.Send(RawConnection::Post("/api", std::string(200, 'x')).substr(0, 150)));
    std::this_thread::sleep_for(100ms);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(server.Stop()) << server.Log();
    const auto took = std::chrono::steady_clock::now() - start;
    // Whole seconds, rounded down: the bounds admit anything from 9.0 to just under 15 seconds,
    // which leaves room for a slow machine.
    EXPECT_THAT(std::chrono::duration_cast<std::chrono::seconds>(took).count(),
                AllOf(Ge(9), testing::Le(14)));
    EXPECT_THAT(server.Log(), HasSubstr("closing 1 connections still open"));
}

TEST(Operator, ProcessesShareOnePortWithReusePortAndOneDrainsWhileTheOtherServes) {
    TestServerOptions options;
    options.extraJson = "\"reuse_port\":true";
    // Both processes need the same key, since a client made from the first may have its connection
    // land on the second.
    options.cipherKey = "0123456789abcdef0123456789ABCDEF";
    TestServer first(options);
    ASSERT_TRUE(first.Start()) << first.Error();
    const std::string port = std::to_string(first.Port());
    // The first server got its port from the system; the second is told to listen on that very
    // one.
    options.extraArgs = {"--listen", "127.0.0.1:" + port};
    TestServer second(options);
    ASSERT_TRUE(second.Start()) << second.Error();
    EXPECT_EQ(second.Port(), first.Port());

    // Without the setting the port is taken.
    TestServerOptions plain;
    // Same address but no reuse_port. The system shares a port only among sockets that all ask for
    // it, so this start must fail even though the others did ask.
    plain.extraArgs = options.extraArgs;
    TestServer third(plain);
    EXPECT_FALSE(third.Start());
    EXPECT_THAT(third.Error(), HasSubstr("cannot listen on 127.0.0.1:" + port));

    // Fresh connections are spread over both processes.
    for (int i = 0; i < 40; ++i) {
        // A new client each time means a new connection, and it is connections that the system
        // spreads, not requests. With an even split, all 40 going to one process has a chance of 1
        // in 2 to the 39th.
        TestClient client = first.Client();
        // The unknown names "spread0" to "spread39" serve as marks: they show up in the log of
        // whichever process took the request.
        ASSERT_TRUE(client.Send("spread" + std::to_string(i))) << client.LastError();
    }
    EXPECT_THAT(first.Log(), HasSubstr("command=spread")) << "the first process served some";
    EXPECT_THAT(second.Log(), HasSubstr("command=spread")) << "the second process served some";

    // One stops; the port goes on answering through the other.
    EXPECT_TRUE(first.Stop()) << first.Log();
    for (int i = 0; i < 20; ++i) {
        // With the first process gone, each of these new connections has to be taken by the
        // second; one failure would mean the port still led to the stopped one.
        TestClient client = second.Client();
        EXPECT_TRUE(client.Send("after")) << client.LastError();
    }
}

// Every account is made in one transaction with its welcome mail, so a copy
// that is one snapshot holds a mail for each account.
struct CopyCheck {
    std::string integrity;
    // -1 means "not read". A query that fails leaves it, so a broken copy cannot pass as one with
    // 0 accounts lacking mail.
    long long accounts = -1;
    long long accountsWithoutMail = -1;
};

// Opens the copy read-only, so the check itself cannot change it, and puts what went wrong into
// integrity, where only "ok" passes.
CopyCheck CheckCopy(const std::string& path) {
    CopyCheck check;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite mostly hands out a handle even when opening fails; it carries the message and
        // still has to be closed. It is null only when there was no memory for it, and closing
        // null does nothing.
        check.integrity = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return check;
    }
    // Reads the first column of the first row, as text, as a number or both. On failure the text
    // gets the error message, while a number is left untouched.
    auto query = [db](const char* sql, std::string* text, long long* number) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // Copied into the string here, because the column's memory is gone once the statement
            // is finalized.
            if (text != nullptr) *text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (number != nullptr) *number = sqlite3_column_int64(statement, 0);
        } else if (text != nullptr) {
            *text = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    };
    query("PRAGMA integrity_check", &check.integrity, nullptr);
    query("SELECT COUNT(*) FROM accounts", nullptr, &check.accounts);
    query("SELECT COUNT(*) FROM accounts WHERE id NOT IN (SELECT user_id FROM mails)", nullptr,
          &check.accountsWithoutMail);
    sqlite3_close(db);
    return check;
}

TEST(Operator, BackupTakenUnderWriteLoadIsOneWholeSnapshot) {
    TestServerOptions options;
    // All sign-ups come from one address, so the hourly limit would otherwise soon stop the
    // writers.
    options.extraJson = "\"new_accounts_per_address_per_hour\":10000000";
    options.ioThreads = 4;
    TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();

    // Writers sign up new accounts (an account and its welcome mail each) without pause.
    std::atomic<bool> done{false};
    std::atomic<long long> made{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w) {
        writers.emplace_back([&, w] {
            // The writer's number and the running i make each device name new, as in
            // "backup-2-17", so each login creates an account instead of finding one.
            for (int i = 0; !done; ++i) {
                TestClient client = server.Client();
                const auto answer =
                    client.Login("backup-" + std::to_string(w) + "-" + std::to_string(i), "Bea");
                // Counted only after the answer, so a counted account was already made. That is
                // why a copy begun after 50 are counted must hold at least 50.
                if (answer && answer->result == "1") ++made;
            }
        });
    }
    while (made < 50) std::this_thread::sleep_for(10ms);

    long long previous = 0;
    for (int round = 0; round < 3; ++round) {
        const std::string copy = server.Folder() + "/copy-" + std::to_string(round) + ".sqlite";
        std::string output;
        // The writers keep going during each backup; a copy pieced together from different moments
        // could show an account without its mail.
        ASSERT_EQ(server.Admin({"backup", copy}, &output), 0) << output;
        EXPECT_THAT(output, HasSubstr("backed up"));
        const CopyCheck check = CheckCopy(copy);
        EXPECT_EQ(check.integrity, "ok");
        // Accounts are only added, so a later copy may not hold fewer than the one before it.
        EXPECT_THAT(check.accounts, Ge(std::max<long long>(previous, 50))) << "round " << round;
        EXPECT_EQ(check.accountsWithoutMail, 0) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(copy + "-wal")) << "the copy is one file";
        previous = check.accounts;
    }
    done = true;
    for (auto& writer : writers) writer.join();
    // Valid only after the joins: an account in the last copy may still have been waiting for its
    // answer, and its writer counts it before it ends.
    EXPECT_THAT(made.load(), Ge(previous));

    // An existing file is never overwritten, the database file least of all.
    std::string output;
    EXPECT_EQ(server.Admin({"backup", server.DatabasePath()}, &output), 1);
    EXPECT_THAT(output, HasSubstr("exists already"));
    const std::string last = server.Folder() + "/copy-0.sqlite";
    // The size before and after shows that the refused backup did not truncate or rewrite the
    // earlier copy.
    const auto size = std::filesystem::file_size(last);
    EXPECT_EQ(server.Admin({"backup", last}, &output), 1);
    EXPECT_EQ(std::filesystem::file_size(last), size);
    EXPECT_EQ(CheckCopy(server.DatabasePath()).integrity, "ok");
}

}  // namespace
