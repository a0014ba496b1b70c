// What only the PostgreSQL store has to show: its SQL translation, migrations
// raced by several processes, a database that goes away and comes back, and
// the operator's commands against it. The store's contract itself runs on both
// stores in tests/server/game/StoreTest.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "server/presence/TownPresence.h"
#include "server/store/OpenStore.h"
#include "server/store/postgres/PgConnection.h"
#include "server/store/sql/SqlMigrations.h"
#include "tests/server/game/GameFixture.h"
#include "tests/server/support/TestServer.h"

namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsNull;
using ::testing::Not;
using ::testing::NotNull;

using server::StoreStatus;

TEST(PgSql, PlaceholdersAreNumberedOutsideQuotesOnly) {
    struct Case {
        const char* sql;
        const char* numbered;
        int count;
    };
    const Case cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"UPDATE a SET x = ? WHERE id = ? AND y <= ? - ?",
         "UPDATE a SET x = $1 WHERE id = $2 AND y <= $3 - $4", 4},
        {"SELECT '?', ? FROM t WHERE k <> 'Mail?'", "SELECT '?', $1 FROM t WHERE k <> 'Mail?'", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT \"odd?name\" FROM t WHERE a = ?", "SELECT \"odd?name\" FROM t WHERE a = $1", 1},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(server::NumberPlaceholders(c.sql, &count), c.numbered) << c.sql;
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

TEST(PgSql, APasswordInTheSettingIsNeverShown) {
    EXPECT_EQ(server::RedactedDatabase("postgresql://game:s3cret@db.example/stylist?sslmode=require"),
              "postgresql://game:***@db.example/stylist?sslmode=require");
    EXPECT_EQ(server::RedactedDatabase("postgresql://db/stylist?user=game&password=s3cret&sslmode=require"),
              "postgresql://db/stylist?user=game&password=***&sslmode=require");
    EXPECT_EQ(server::RedactedDatabase("postgresql://game@db/stylist"), "postgresql://game@db/stylist");
    // A password typed with a character the address would need encoded is still hidden whole.
    EXPECT_EQ(server::RedactedDatabase("postgresql://game:se/cr?et@db/stylist"),
              "postgresql://game:***@db/stylist");
    EXPECT_EQ(server::RedactedDatabase("postgresql://game:s@cret@db/stylist"),
              "postgresql://game:***@db/stylist");
    EXPECT_EQ(server::RedactedDatabase("sqlite:/var/lib/a:b@c.sqlite"), "sqlite:/var/lib/a:b@c.sqlite");
    std::string error;
    EXPECT_THAT(
        server::OpenStore("postgresql://game:s3cret@/stylist?host=/nonexistent&connect_timeout=2", &error),
        IsNull());
    EXPECT_THAT(error, AllOf(HasSubstr("cannot connect"), Not(HasSubstr("s3cret"))));
    // libpq's own message quotes the part of the address it could not read.
    struct Case {
        const char* database;
        const char* secret;
    };
    for (const Case& c : {Case{"postgresql://game:s3%zzcret@/stylist?host=/nonexistent", "s3%zzcret"},
                          Case{"postgresql://game:s3/cret@/stylist?host=/nonexistent", "\"s3\""}}) {
        error.clear();
        EXPECT_THAT(server::OpenStore(c.database, &error), IsNull());
        EXPECT_THAT(error, AllOf(HasSubstr("cannot connect"), HasSubstr("***"), Not(HasSubstr(c.secret))))
            << c.database;
    }
}

TEST(PgSql, AConnectionWaitsForAServerFiveSecondsUnlessTold) {
    EXPECT_EQ(server::WithConnectTimeout("postgresql://db/stylist"),
              "postgresql://db/stylist?connect_timeout=5");
    EXPECT_EQ(server::WithConnectTimeout("postgresql://db/stylist?sslmode=require"),
              "postgresql://db/stylist?sslmode=require&connect_timeout=5");
    EXPECT_EQ(server::WithConnectTimeout("postgresql://db/x?connect_timeout=30"),
              "postgresql://db/x?connect_timeout=30");
    EXPECT_EQ(server::WithConnectTimeout("host=db dbname=x"), "host=db dbname=x connect_timeout=5");
}

TEST(PgSql, AStatementTimeoutIsAddedUnlessTheAddressSetsOptionsOfItsOwn) {
    EXPECT_EQ(server::WithStatementTimeout("postgresql://db/stylist", 2000),
              "postgresql://db/stylist?options=-c%20statement_timeout%3D2000");
    EXPECT_EQ(server::WithStatementTimeout("postgres://db/stylist?sslmode=require", 50),
              "postgres://db/stylist?sslmode=require&options=-c%20statement_timeout%3D50");
    EXPECT_EQ(server::WithStatementTimeout("postgresql://db/x?options=-c%20search_path%3Dgame", 50),
              "postgresql://db/x?options=-c%20search_path%3Dgame");
    EXPECT_EQ(server::WithStatementTimeout("sqlite:/var/lib/game.sqlite", 50), "sqlite:/var/lib/game.sqlite");
}

class PgStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        m_Cluster = &gametest::SharedPgCluster(&skip);
        if (!skip.empty()) GTEST_SKIP() << skip;
        m_Database = gametest::NewPostgresDatabase(&skip);
        ASSERT_FALSE(m_Database.empty()) << skip;
    }

    std::string Sql(const std::string& sql) {
        std::string value, error;
        EXPECT_TRUE(gametest::PostgresExec(m_Database, sql, &value, &error)) << sql << ": " << error;
        return value;
    }

    long long NewAccount(server::Store& store, const std::string& googleId, long long jewels) {
        return gametest::NewStoreAccount(store, googleId, jewels, 12345678);
    }

    servertest::PgCluster* m_Cluster = nullptr;
    std::string m_Database;
};

TEST_F(PgStoreTest, ProcessesStartingAtOnceMigrateOnceAndANewerSchemaIsRefused) {
    // Each thread opens its own connection, as each process's first one does.
    std::vector<std::string> errors(8);
    std::vector<bool> opened(8, false);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < errors.size(); ++i) {
        threads.emplace_back([&, i] { opened[i] = server::OpenStore(m_Database, &errors[i]) != nullptr; });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_TRUE(opened[i]) << errors[i];
    EXPECT_EQ(Sql("SELECT COUNT(*) || ':' || MAX(version) FROM schema_version"),
              "1:" + std::to_string(server::SchemaVersion()));

    Sql("UPDATE schema_version SET version = 99");
    std::string error;
    EXPECT_THAT(server::OpenStore(m_Database, &error), IsNull());
    EXPECT_THAT(error, HasSubstr("newer"));
}

TEST_F(PgStoreTest, PingFollowsTheDatabaseAndTheStoreConnectsAgainAfterAnOutage) {
    auto store = server::OpenStore(m_Database, nullptr);
    ASSERT_THAT(store, NotNull());
    const long long id = NewAccount(*store, "outage", 500);
    EXPECT_EQ(store->Ping(), StoreStatus::Ok);
    // Connections left alone through the outage learn of it only on their next use.
    auto idleReader = server::OpenStore(m_Database, nullptr);
    auto idleWriter = server::OpenStore(m_Database, nullptr);
    ASSERT_THAT(idleReader, NotNull());
    ASSERT_THAT(idleWriter, NotNull());

    ASSERT_TRUE(m_Cluster->Pause()) << m_Cluster->Error();
    EXPECT_EQ(store->Ping(), StoreStatus::Failed);
    long long jewels = 0;
    EXPECT_EQ(store->BuyItem(id, 10, 300, 1000, &jewels), server::BuyOutcome::Failed);
    ASSERT_TRUE(m_Cluster->Resume()) << m_Cluster->Error();

    EXPECT_EQ(store->Ping(), StoreStatus::Ok);
    EXPECT_EQ(store->BuyItem(id, 10, 300, 1000, &jewels), server::BuyOutcome::Bought);
    EXPECT_EQ(jewels, 200);
    EXPECT_EQ(idleReader->Ping(), StoreStatus::Ok) << "the first use after the outage";
    EXPECT_EQ(idleWriter->BuyItem(id, 11, 100, 1000, &jewels), server::BuyOutcome::Bought);
    EXPECT_EQ(jewels, 100);
}

// A position answer reads the part of the town around the reporter through the
// index on the position, however full the town: the plan PostgreSQL ran for the
// store's own query (auto_explain in that store's session) in a town of 20,000.
TEST_F(PgStoreTest, ATownAnswerReadsOnlyThePartOfTheTownAroundTheReporter) {
    auto store = server::OpenStore(m_Database, nullptr);
    ASSERT_THAT(store, NotNull());
    Sql("INSERT INTO town_presence (user_id, code, nick_name, x, y, costume, chat, stage, reported_at, "
        "arrived_at) SELECT g, g, 'P' || g, -1300 + random() * 4800, -349 + random() * 379, '0', '', 0, "
        "1000, "
        "1000 FROM generate_series(1, 20000) g");
    Sql("ANALYZE town_presence");
    auto explained = server::OpenStore(m_Database +
                                           "%20-c%20session_preload_libraries%3Dauto_explain"
                                           "%20-c%20auto_explain.log_min_duration%3D0"
                                           "%20-c%20auto_explain.log_analyze%3Don",
                                       nullptr);
    ASSERT_THAT(explained, NotNull());
    server::TownEntry entry;
    entry.userId = 20001;
    entry.nickName = "Reporter";
    entry.x = 1000;
    entry.y = -150;
    entry.costume = "0";
    server::TownView view;
    ASSERT_EQ(explained->ReportTown(entry, 1005, 30, &view), StoreStatus::Ok);
    EXPECT_EQ(view.nearest.size(), 30u);
    explained.reset();

    const std::string log = m_Cluster->Log();
    const std::size_t query = log.rfind("ORDER BY (x - ");
    ASSERT_NE(query, std::string::npos) << "no plan of the town's query in the server log";
    const std::string plan = log.substr(query, log.find("\nSTATEMENT", query) - query);
    EXPECT_THAT(plan, AllOf(HasSubstr("town_presence_by_position"), Not(HasSubstr("Seq Scan")),
                            Not(HasSubstr("town_presence_by_time"))));
    // The rows the index scan gave: those around the reporter, not the town.
    const std::size_t scan = plan.find("town_presence_by_position");
    const std::size_t rows = plan.find("rows=", plan.find("actual", scan));
    ASSERT_NE(rows, std::string::npos) << plan;
    EXPECT_LT(std::stol(plan.substr(rows + 5)), 1000) << plan;
}

TEST_F(PgStoreTest, TheOperatorsCommandsWorkAgainstPostgres) {
    auto store = server::OpenStore(m_Database, nullptr);
    ASSERT_THAT(store, NotNull());
    const std::string id = std::to_string(NewAccount(*store, "operated", 40));
    gametest::TempFolder folder;
    const std::string settings = folder.Path() + "/settings.json";
    std::ofstream(settings) << R"({"cipher_key":"0123456789abcdef0123456789abcdef","database":")"
                            << m_Database << R"(","game_tables":")" << STYLIST_SOURCE_ROOT
                            << R"(/client/GameTable"})";
    std::string out;
    ASSERT_EQ(servertest::TestServer::RunProgram(
                  {"admin", "--settings", settings, "mail", id, "ContestReward", "70", "well", "done"}, &out),
              0)
        << out;
    ASSERT_EQ(
        servertest::TestServer::RunProgram({"admin", "--settings", settings, "ban", id, "cheating"}, &out), 0)
        << out;
    ASSERT_EQ(servertest::TestServer::RunProgram({"admin", "--settings", settings, "show", id}, &out), 0)
        << out;
    EXPECT_THAT(out, AllOf(HasSubstr("nickname nick-operated"), HasSubstr("jewels 40"), HasSubstr("cheating"),
                           HasSubstr("ContestReward 70")));
    std::vector<server::MailRecord> mails;
    ASSERT_EQ(store->ListMails(std::stoll(id), &mails), StoreStatus::Ok);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].value, 70);
}

}  // namespace
