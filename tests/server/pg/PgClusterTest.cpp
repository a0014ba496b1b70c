#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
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

}  // namespace
