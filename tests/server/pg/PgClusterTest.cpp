#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/support/PgCluster.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection Connect(const std::string& conninfo) {
    return Connection(PQconnectdb(conninfo.c_str()), &PQfinish);
}

// Runs sql; every row's first column, or the error text as the only element
// prefixed "error: " so a failure shows what the server said.
std::vector<std::string> Query(PGconn* connection, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        return {"error: " + std::string(PQerrorMessage(connection))};
    std::vector<std::string> rows;
    for (int i = 0; i < PQntuples(result.get()); ++i) rows.emplace_back(PQgetvalue(result.get(), i, 0));
    return rows;
}

// "gone", or the state letter from /proc ("Z": a zombie nobody has reaped yet,
// as a container's first process may never do).
std::string ProcessState(long pid) {
    if (kill(static_cast<pid_t>(pid), 0) != 0) return "gone";
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text.substr(close + 2, 1) : "gone";
}

TEST(PgClusterTest, StartsAnswersKeepsDataAndLeavesNothingBehind) {
    if (servertest::PgCluster::ServerBinDir().empty())
        GTEST_SKIP()
            << "PostgreSQL's server binaries (initdb, pg_ctl) are not installed: run scripts/install-deps";

    std::string folder, conninfo;
    long postmaster = 0;
    {
        servertest::PgCluster cluster;
        ASSERT_TRUE(cluster.Start()) << cluster.Error();
        folder = cluster.Folder();
        conninfo = cluster.ConnectionString();

        Connection connection = Connect(conninfo);
        ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
        EXPECT_THAT(Query(connection.get(), "SELECT 1"), ElementsAre("1"));
        // Only the socket in our folder: no TCP port a system cluster could share.
        EXPECT_THAT(Query(connection.get(), "SHOW listen_addresses"), ElementsAre(""));
        EXPECT_THAT(Query(connection.get(), "SHOW unix_socket_directories"), ElementsAre(folder));

        EXPECT_THAT(
            Query(connection.get(),
                  "CREATE TABLE wardrobe (id BIGSERIAL PRIMARY KEY, item INTEGER NOT NULL, name TEXT)"),
            IsEmpty());
        EXPECT_THAT(
            Query(connection.get(), "INSERT INTO wardrobe (item, name) VALUES (10, 'dress'), (11, '리본')"),
            IsEmpty());
        EXPECT_THAT(Query(connection.get(), "SELECT item || ':' || name FROM wardrobe ORDER BY id"),
                    ElementsAre("10:dress", "11:리본"));

        // A second database, reached by the URI form a server setting uses.
        ASSERT_TRUE(cluster.CreateDatabase("store_a")) << cluster.Error();
        Connection other = Connect(cluster.Uri("store_a"));
        ASSERT_EQ(PQstatus(other.get()), CONNECTION_OK) << PQerrorMessage(other.get());
        EXPECT_THAT(Query(other.get(), "SELECT current_database()"), ElementsAre("store_a"));
        EXPECT_THAT(Query(other.get(), "SELECT count(*) FROM wardrobe"),
                    ElementsAre(HasSubstr("does not exist")));  // databases are apart
        EXPECT_FALSE(cluster.CreateDatabase("store_a"));
        EXPECT_THAT(cluster.Error(), HasSubstr("already exists"));

        std::ifstream pidFile(cluster.DataDir() + "/postmaster.pid");
        ASSERT_TRUE(pidFile >> postmaster) << "no postmaster.pid in " << cluster.DataDir();
        ASSERT_THAT(ProcessState(postmaster), Not(AnyOf("gone", "Z")));
    }
    // The destructor stopped the server and removed its folder.
    if (std::getenv("STYLIST_KEEP_TEST_FILES") == nullptr) {
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    EXPECT_EQ(PQping(conninfo.c_str()), PQPING_NO_RESPONSE);
    EXPECT_THAT(ProcessState(postmaster), AnyOf("gone", "Z")) << "postmaster " << postmaster;
}

TEST(PgClusterTest, TwoClustersRunSideBySide) {
    if (servertest::PgCluster::ServerBinDir().empty())
        GTEST_SKIP()
            << "PostgreSQL's server binaries (initdb, pg_ctl) are not installed: run scripts/install-deps";
    servertest::PgCluster first, second;
    ASSERT_TRUE(first.Start()) << first.Error();
    ASSERT_TRUE(second.Start()) << second.Error();
    EXPECT_THAT(second.Folder(), Not(first.Folder()));
    Connection a = Connect(first.ConnectionString());
    Connection b = Connect(second.ConnectionString());
    EXPECT_THAT(Query(a.get(), "CREATE TABLE only_here (x INT)"), IsEmpty());
    EXPECT_THAT(Query(b.get(), "SELECT count(*) FROM only_here"), ElementsAre(HasSubstr("does not exist")));
    const std::string gone = first.ConnectionString();
    first.Stop();
    EXPECT_EQ(PQping(gone.c_str()), PQPING_NO_RESPONSE);
    EXPECT_THAT(Query(b.get(), "SELECT 2"), ElementsAre("2"));  // the other keeps serving
}

// A test program killed mid-test (a crash, a timeout) runs no destructor: the
// watchdog still stops its server and removes its folder.
TEST(PgClusterTest, AKilledTestLeavesNoServerRunning) {
    if (servertest::PgCluster::ServerBinDir().empty())
        GTEST_SKIP()
            << "PostgreSQL's server binaries (initdb, pg_ctl) are not installed: run scripts/install-deps";
    if (std::getenv("STYLIST_KEEP_TEST_FILES") != nullptr) GTEST_SKIP() << "STYLIST_KEEP_TEST_FILES keeps folders";
    // The child reports its cluster's folder and postmaster through a pipe,
    // then waits to be killed.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        auto* cluster = new servertest::PgCluster;  // never destroyed, as in a crash
        std::string line = "-\n";
        if (cluster->Start()) {
            std::ifstream pidFile(cluster->DataDir() + "/postmaster.pid");
            long postmaster = 0;
            pidFile >> postmaster;
            line = cluster->Folder() + " " + std::to_string(postmaster) + "\n";
        }
        (void)!write(report[1], line.data(), line.size());
        pause();
        _exit(0);
    }
    close(report[1]);
    std::string text;
    char buffer[512];
    ssize_t got;
    while (text.find('\n') == std::string::npos && (got = read(report[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    std::istringstream fields(text);
    std::string folder;
    long postmaster = 0;
    fields >> folder >> postmaster;
    ASSERT_GT(postmaster, 0) << "the child's cluster did not start: " << text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((std::filesystem::exists(folder) || ProcessState(postmaster) != "gone") &&
           std::chrono::steady_clock::now() < deadline) {
        if (ProcessState(postmaster) == "Z") break;  // ended; only its reaping is not ours
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_THAT(ProcessState(postmaster), AnyOf("gone", "Z")) << "postmaster " << postmaster;
    // The folder goes right after the server; give rm a moment.
    for (int i = 0; i < 100 && std::filesystem::exists(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

}  // namespace
