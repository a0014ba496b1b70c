/*
 * Drives the server's stores through their public calls and checks the statuses, returned values
 * and rows that result. The StoreTest cases run once per store kind, so one body states a contract
 * that the engines share; the SqliteStoreTest cases build database files at older schemas by hand
 * and then open them through OpenStore. State lives in the database that m_Database names, so a
 * second Open(), also from another thread, works on the same data. Times are passed in as plain
 * numbers, which lets a test stand exactly on a limit. Where the server also has an in-memory
 * counterpart (town, rates, wrong keys), both get the same input and their answers are compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include "protocol/TownArea.h"
#include "server/limits/KeyFailureGuard.h"
#include "server/limits/WindowCounter.h"
#include "server/presence/TownPresence.h"
#include "server/store/OpenStore.h"
#include "server/store/sql/SqlMigrations.h"
#include "server/store/sqlite/SqliteConnection.h"
#include "tests/server/game/GameFixture.h"

namespace server {
// Statuses by name in a failed expectation.
inline void PrintTo(StoreStatus status, std::ostream* out) {
    // Indexed by the enum's numeric value, so the names must stand in the order in which
    // StoreStatus declares its values, and a status added there needs a name here, or the lookup
    // runs past the array. GoogleTest finds PrintTo through the argument's namespace, which is why
    // it sits in server.
    static const char* const kNames[] = {"Ok", "NotFound", "Refused", "Failed", "JewelLimit"};
    *out << kNames[static_cast<int>(status)];
}
}  // namespace server

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using server::StoreStatus;

// What every store test needs: a database, stores opened on it, accounts.
class StoreFixture : public ::testing::Test {
  protected:
    // Gives a new Store on the test's database; tests call it once per thread to get separate
    // connections. The check is an EXPECT because GoogleTest's fatal assertions need a function
    // that returns void, so after a failed open the caller receives null along with the recorded
    // message.
    std::unique_ptr<server::Store> Open() {
        std::string error;
        auto store = server::OpenStore(m_Database, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // A new account with the given jewels; returns its id.
    long long NewAccount(server::Store& store, const std::string& googleId, long long jewels, int code = 0) {
        // A code of 0 means "pick one": the counter starts at 1, so the first such account gets
        // 10000001 and the next 10000002. Tests that care about friend codes pass their own and
        // must stay clear of that range.
        return gametest::NewStoreAccount(store, googleId, jewels,
                                         code != 0 ? code : 10000000 + static_cast<int>(m_NextCode++));
    }

    // Reads the balance back from the store, so a test can compare what was saved with what an
    // earlier call reported.
    long long Jewels(server::Store& store, long long id) {
        server::AccountRecord account;
        EXPECT_EQ(store.GetAccount(id, &account), StoreStatus::Ok);
        return account.jewels;
    }

    // Must be declared before m_Database, whose initializer reads its path: members are
    // initialized in declaration order.
    gametest::TempFolder m_Folder;
    // The plain SQLite tests use this path as it is; StoreTest replaces it in SetUp with a
    // database of the kind under test.
    std::string m_Database = "sqlite:" + m_Folder.Path() + "/store.sqlite";
    std::atomic<int> m_NextCode{1};
};

// The contract every store keeps, run against each kind of store.
class StoreTest : public StoreFixture, public ::testing::WithParamInterface<gametest::StoreKind> {
  protected:
    // Asks the store kind for a new database. An empty name means that this kind cannot run here,
    // with the reason in skip; skipping in SetUp also keeps the test body from running against an
    // empty database name.
    void SetUp() override {
        std::string skip;
        m_Database = GetParam().newDatabase(m_Folder.Path(), &skip);
        if (m_Database.empty()) GTEST_SKIP() << GetParam().name << " store: " << skip;
    }

    // Opens the first contest season (a day from 1000) with entries of `owners` new accounts.
    void OpenSeasonWithEntries(server::Store& store, int owners) {
        // A fatal assertion in here leaves this helper but not the test, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE. The season runs from 1000 to 87400, and the entries are made
        // at 1000 with a lock end of 0, so none of the owners is left waiting.
        server::SeasonOpenInput open;
        open.now = 1000;
        open.lengthSeconds = 86400;
        server::ContestSeasonRecord season;
        ASSERT_EQ(store.OpenContestSeason(open, &season), StoreStatus::Ok);
        long long entry = 0;
        for (int i = 0; i < owners; ++i)
            ASSERT_EQ(
                store.EnterContest(NewAccount(store, "owner" + std::to_string(i), 0), "0", 1000, 0, &entry),
                StoreStatus::Ok);
    }

    // One statement behind the store's back; the first value it returned.
    std::string Sql(const std::string& sql) {
        // Lets a test set up states that would take many calls to reach, such as like counts, and
        // read columns the tested calls do not return. The value comes back as text, so counts are
        // compared with strings such as "1".
        std::string value, error;
        EXPECT_TRUE(GetParam().exec(m_Database, sql, &value, &error)) << sql << ": " << error;
        return value;
    }
};

// The body of a TEST_P runs once for each kind that StoreKinds() returns.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(gametest::StoreKinds()),
                         [](const ::testing::TestParamInfo<gametest::StoreKind>& info) {
                             // The kind's name becomes the last part of the test name, so it must
                             // be unique and made of characters GoogleTest accepts there. Two
                             // tests below also compare it with "Postgres".
                             return info.param.name;
                         });

// The SQLite file itself: its schema versions and the files older servers left.
using SqliteStoreTest = StoreFixture;

// Opens the file twice, the second time already migrated, then raises the stored version by hand
// to show that a file from a later schema is turned away with a message and not opened.
TEST_F(SqliteStoreTest, SchemaMigratesOnceAndRefusesANewerFile) {
    { auto store = Open(); }
    { auto again = Open(); }  // already migrated: nothing to do
    // The file is read with the SQLite library itself, so the check of the version does not depend
    // on the store. Both stores above are closed by their scopes before this connection opens.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_Folder.Path() + "/store.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &select, nullptr);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), server::SchemaVersion());
    // The statement has to be finalized before the close below: sqlite3_close refuses with
    // SQLITE_BUSY while a statement is still open, and the connection would stay alive into the
    // next OpenStore.
    sqlite3_finalize(select);
    // 99 stands for a later schema, so it has to stay above SchemaVersion() for this test to mean
    // anything.
    sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string error;
    EXPECT_EQ(server::OpenStore(m_Database, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("newer"));
    // A database name of a kind that OpenStore does not know gives null as well.
    EXPECT_EQ(server::OpenStore("mysql://x", &error), nullptr);
}

// Builds a schema 3 file, upgrades it by opening a store, and follows the costume ids across the
// upgrade: the kept rows survive, and an id handed out after it is not handed out again once its
// costume is deleted.
TEST_F(SqliteStoreTest, AnOlderFileUpgradesWithItsCostumesAndNeverReusesACostumeId) {
    {
        // The file a server of schema 3 left: its newest costume (id 3) was deleted.
        std::string error;
        auto db = server::SqliteConnection::Open(m_Folder.Path() + "/store.sqlite", &error);
        ASSERT_NE(db, nullptr) << error;
        // The last argument stops the migration at schema 3, so the rows below go into the old
        // tables and the later steps run when Open() is called on the file.
        ASSERT_TRUE(server::MigrateSchema(*db, &error, 3)) << error;
        ASSERT_TRUE(db->Exec(
            "INSERT INTO accounts (id, google_id, nick_name, friend_code, security_code, login_key, jewels, "
            "created_at) VALUES (1, 'g', 'Anna', 12345678, 's', 7, 10, 0);"
            "INSERT INTO costumes (id, user_id, costume, created_at) VALUES (1, 1, '0,1', 0), (2, 1, '0,2', "
            "0), "
            "(3, 1, '0,3', 0);"
            "DELETE FROM costumes WHERE id = 3;"))
            << db->LastError();
    }
    auto store = Open();
    std::vector<server::CostumeRecord> costumes;
    ASSERT_EQ(store->ListCostumes(1, &costumes), StoreStatus::Ok);
    EXPECT_THAT(costumes, ElementsAre(Field(&server::CostumeRecord::costume, "0,1"),
                                      Field(&server::CostumeRecord::costume, "0,2")));
    // A replayed delete of a costume must not find a newer one under the old id.
    long long fresh = 0, newer = 0;
    // The third argument is the number of costumes the account may hold; 60 keeps that limit out
    // of the way here.
    ASSERT_EQ(store->SaveCostume(1, "0,4", 60, 1, &fresh), StoreStatus::Ok);
    EXPECT_EQ(fresh, 3);  // the old file had no sequence: the highest id kept is the floor
    ASSERT_EQ(store->DeleteCostume(1, fresh), StoreStatus::Ok);
    ASSERT_EQ(store->SaveCostume(1, "0,5", 60, 1, &newer), StoreStatus::Ok);
    // The ids in numbers: 1 and 2 survive the upgrade, so the next one is 3. With 3 deleted,
    // taking the highest remaining id plus one would give 3 a second time; the upgraded table has
    // to remember it and go higher.
    EXPECT_GT(newer, fresh);
    // The replay itself: the id deleted above is sent again and finds nothing, so the costume
    // "0,5" is still in the list below.
    EXPECT_EQ(store->DeleteCostume(1, fresh), StoreStatus::NotFound);
    ASSERT_EQ(store->ListCostumes(1, &costumes), StoreStatus::Ok);
    EXPECT_THAT(costumes, ElementsAre(Field(&server::CostumeRecord::costume, "0,1"),
                                      Field(&server::CostumeRecord::costume, "0,2"),
                                      Field(&server::CostumeRecord::costume, "0,5")));
}

// Starts from a schema 4 file, where entries and rounds carry no season, and checks that the
// upgrade places them in the season that is opened first, with their likes and the dealt round
// still usable.
TEST_F(SqliteStoreTest, AFileFromBeforeSeasonsKeepsItsEntriesAndRoundsInTheFirstSeason) {
    {
        std::string error;
        auto db = server::SqliteConnection::Open(m_Folder.Path() + "/store.sqlite", &error);
        ASSERT_NE(db, nullptr) << error;
        ASSERT_TRUE(server::MigrateSchema(*db, &error, 4)) << error;
        // One entry by account 1 with 4 likes, and a round dealt to account 2 that holds this
        // entry. The entry and the round must both arrive in the same season, or the vote below
        // would be stale or find nothing dealt.
        ASSERT_TRUE(db->Exec(
            "INSERT INTO accounts (id, google_id, nick_name, friend_code, security_code, login_key, jewels, "
            "created_at) VALUES (1, 'g1', 'Anna', 12345678, 's', 7, 10, 0), (2, 'g2', 'Bea', 12345679, 's', "
            "7, "
            "10, 0);"
            "INSERT INTO contest_entries (id, user_id, costume, like_count, created_at) VALUES (1, 1, '0,1', "
            "4, 0);"
            "INSERT INTO contest_rounds (user_id, video, voted, dealt_at) VALUES (2, 1, 0, 0);"
            "INSERT INTO contest_round_entries (user_id, position, entry_id, likes_at_deal) VALUES (2, 0, 1, "
            "4);"))
            << db->LastError();
    }
    auto store = Open();
    server::SeasonOpenInput open;
    open.now = 100;
    open.lengthSeconds = 1000;
    server::ContestSeasonRecord season;
    ASSERT_EQ(store->OpenContestSeason(open, &season), StoreStatus::Ok);
    // The upgraded entries belong to season 1, so the first season opened on the file has to get
    // that number; the ranking below asks for it.
    EXPECT_EQ(season.number, 1);
    std::vector<server::ContestEntryRecord> ranking;
    ASSERT_EQ(store->ContestRanking(1, 3, &ranking), StoreStatus::Ok);
    using Entry = server::ContestEntryRecord;
    EXPECT_THAT(ranking, ElementsAre(AllOf(Field(&Entry::nickName, "Anna"), Field(&Entry::likes, 4))));
    // The round dealt before the upgrade still takes its vote.
    server::ContestVoteOutcome outcome;
    // Account 2 votes for entry 1, owned by account 1, at time 100. The season opened at that same
    // time and the round was dealt at 0, yet the vote counts, so the likes go from 4 to 5.
    ASSERT_EQ(store->VoteContest(2, {1, 1, 0, 100, 1}, &outcome), StoreStatus::Ok);
    EXPECT_FALSE(outcome.staleSeason);
    ASSERT_EQ(store->ContestRanking(1, 3, &ranking), StoreStatus::Ok);
    EXPECT_THAT(ranking, ElementsAre(Field(&Entry::likes, 5)));
    std::string value, error;
    ASSERT_TRUE(gametest::StoreKinds()[0].exec(m_Database, "PRAGMA foreign_key_check", &value, &error))
        << error;
    EXPECT_EQ(value, "") << "the copied tables keep their references";
}

// Uses a stored schema text in place of a migration up to version 4, so the start does not shift
// when the migration code changes. The file is then opened and put through a mail claim, a
// purchase and a costume save.
TEST_F(SqliteStoreTest, AFileOfTheLastSchemaAnEarlierServerMadeOpensAsItIs) {
    // The schema text exactly as that server wrote it, with one account in it.
    std::ifstream in(std::string(STYLIST_SOURCE_ROOT) + "/tests/server/game/data/schema-4.sql");
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function and not a string.
    const std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable file gives an empty string without an error, so this stops the test before it
    // goes on with no schema.
    ASSERT_THAT(schema, HasSubstr("CREATE TABLE accounts"));
    {
        std::string error;
        auto db = server::SqliteConnection::Open(m_Folder.Path() + "/store.sqlite", &error);
        ASSERT_NE(db, nullptr) << error;
        ASSERT_TRUE(
            db->Exec(schema +
                     "INSERT INTO accounts (id, google_id, nick_name, friend_code, security_code, "
                     "login_key, jewels, created_at) VALUES (1, 'g', 'Olga', 11223344, 's', 5, 900, 0);"
                     "INSERT INTO mails (user_id, from_text, to_text, kind, message, temp_value, "
                     "value, send_time) VALUES (1, 'a', 'b', 'ContestReward', '', 0, 70, 1);"))
            << db->LastError();
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    std::vector<long long> collected;
    long long jewels = 0;
    // The mail inserted above got no id of its own and is the first in its table, so it is claimed
    // as 1. Its 70 jewels join the 900 of the account.
    ASSERT_EQ(store->CollectMails(1, {1}, server::kDefaultMaxJewels, 0, &collected, &jewels),
              StoreStatus::Ok);
    EXPECT_EQ(jewels, 970);
    // The purchase costs 300 of the 970 jewels, which leaves 670.
    EXPECT_EQ(store->BuyItem(1, 10, 300, 5, &jewels), server::BuyOutcome::Bought);
    EXPECT_EQ(jewels, 670);
    long long costume = 0;
    EXPECT_EQ(store->SaveCostume(1, "0,10", 60, 5, &costume), StoreStatus::Ok);
    EXPECT_EQ(costume, 1);
    std::string value, error;
    ASSERT_TRUE(
        gametest::StoreKinds()[0].exec(m_Database, "SELECT version FROM schema_version", &value, &error))
        << error;
    // Opening the file has also brought it to the current schema version, so it counts as migrated
    // the next time.
    EXPECT_EQ(value, std::to_string(server::SchemaVersion()));
}

// Puts the balance 50 below the largest 64-bit value and the cap at that value itself, then tries
// a mail, a video and a job that would each pay 100. Adding first and comparing later would
// overflow, so the room that is left has to be worked out another way.
TEST_P(StoreTest, ABalanceNearThe64BitLimitNeitherOverflowsNorTurnsReal) {
    auto store = Open();
    const long long id = NewAccount(*store, "rich", 0);
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long mail = 0;
    ASSERT_EQ(store->SendMail(id, server::MailInput{"", "", "ContestReward", "", 0, 100, 1}, &mail),
              StoreStatus::Ok);
    // There is no WHERE because the database holds this one account. The mail was sent before, and
    // is worth twice the room that is left.
    Sql("UPDATE accounts SET jewels = " + std::to_string(kMax - 50));
    std::vector<long long> collected;
    long long jewels = 0;
    // The claim is refused as a whole: the status names the limit, no mail is listed as collected,
    // and the last check of this test finds the mail still there.
    EXPECT_EQ(store->CollectMails(id, {mail}, kMax, 0, &collected, &jewels), StoreStatus::JewelLimit);
    EXPECT_THAT(collected, ::testing::IsEmpty());
    server::VideoRewardInput video;
    video.jewels = 100;
    video.perDay = 5;
    video.maxJewels = kMax;
    video.now = 5000;
    // The daily number is not reached, as this is the first video, so the cap is what decides.
    EXPECT_EQ(store->PayVideoReward(id, video, &jewels), StoreStatus::JewelLimit);
    // A job's pay that does not fit leaves the job to collect later.
    server::AccountRecord after;
    // The job is started so that it can already be ended at 5000, the time used in the calls
    // below.
    ASSERT_EQ(store->StartJob(id, server::JobStartInput{1, 5000, 10, 5000}, &after), StoreStatus::Ok);
    server::JobEndInput job;
    job.albaIndex = 1;
    job.jewels = 100;
    job.now = 5000;
    job.maxJewels = kMax;
    server::JobEndOutcome outcome;
    // The refusal must leave the job in place. If the job were cleared before the cap is checked,
    // and that change kept, the pay would be lost and the next call could not succeed.
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::JewelLimit);
    job.jewels = 50;
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::Ok);  // exactly up to the cap
    EXPECT_EQ(outcome.jewelsAfter, kMax);
    // The balance now stands at the cap, so another 50 would not fit either. Refused, and not
    // JewelLimit, shows that the job being gone is found before the cap is looked at.
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::Refused);  // collected once
    EXPECT_EQ(Jewels(*store, id), kMax);
    // SQLite turns an integer sum that overflows into a floating-point number, which would lose
    // digits at this size without an error. The column's type is therefore checked as well as its
    // value; the query and its answer differ per store kind.
    EXPECT_EQ(Sql(GetParam().jewelsTypeSql), GetParam().jewelsType);
    std::vector<server::MailRecord> mails;
    ASSERT_EQ(store->ListMails(id, &mails), StoreStatus::Ok);
    EXPECT_EQ(mails.size(), 1u);  // the mail stays to claim later
}

// Follows one device through three logins: the first creates the account, the second finds it and
// replaces its login key, and the third comes after a ban and gets no new key.
TEST_P(StoreTest, LoginCreatesOnceAndKeepsTheKeyOfABannedAccount) {
    auto store = Open();
    server::LoginInput input;
    input.googleId = "device-1";
    input.nickName = "Anna";
    input.securityCode = "s";
    input.startingJewels = 500;
    input.welcomeMail = server::MailInput{"Stylist", "Anna", "Welcome", "hi", 0, 100, 1000};
    // The first two candidate codes are taken: the store must try further.
    const long long other = NewAccount(*store, "other", 0, 12345678);
    ASSERT_GT(other, 0);
    int calls = 0;
    // The counter is captured by reference, so it goes on over repeated calls: the first and
    // second give 12345678, which the account above holds, and from the third on it gives the free
    // 23456789.
    input.friendCodeSource = [&calls] { return ++calls <= 2 ? 12345678 : 23456789; };
    input.newLoginKey = 11;
    input.now = 1000;
    server::LoginOutcome first = store->LoginAccount(input);
    ASSERT_EQ(first.status, StoreStatus::Ok);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.account.friendCode, 23456789);
    EXPECT_EQ(first.account.jewels, 500);
    std::vector<server::MailRecord> mails;
    ASSERT_EQ(store->ListMails(first.account.id, &mails), StoreStatus::Ok);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].value, 100);

    // The same input with a new key. The account is found by its googleId, so the welcome mail and
    // the friend code source in the input create nothing more.
    input.newLoginKey = 22;
    server::LoginOutcome second = store->LoginAccount(input);
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.account.id, first.account.id);
    EXPECT_EQ(second.account.loginKey, 22);
    ASSERT_EQ(store->ListMails(first.account.id, &mails), StoreStatus::Ok);
    EXPECT_EQ(mails.size(), 1u);  // the welcome mail comes once

    ASSERT_EQ(store->SetBan(first.account.id, "cheating"), StoreStatus::Ok);
    input.newLoginKey = 33;
    server::LoginOutcome banned = store->LoginAccount(input);
    // The login still returns the account with the ban reason, but the offered key 33 is dropped
    // and the key 22 from the second login stays.
    EXPECT_FALSE(banned.keyIssued);
    EXPECT_EQ(banned.account.loginKey, 22);
    EXPECT_EQ(banned.account.banReason, "cheating");
}

// Ten connections ask for the same item five times over. One of the 50 calls must charge and the
// other 49 must see the item as owned, whatever the order in which they get through.
TEST_P(StoreTest, ConcurrentPurchasesOfOneItemChargeOnce) {
    // The store is a temporary, so its connection is closed at the end of this statement and does
    // not compete with the threads.
    const long long id = NewAccount(*Open(), "buyer", 1000);
    std::atomic<int> bought{0}, owned{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&] {
            auto store = Open();  // each thread its own connection, as each I/O thread has
            for (int i = 0; i < 5; ++i) {
                long long jewels = 0;
                switch (store->BuyItem(id, 10, 300, 1000, &jewels)) {
                    case server::BuyOutcome::Bought:
                        ++bought;
                        break;
                    case server::BuyOutcome::AlreadyOwned:
                        ++owned;
                        break;
                    default:
                        // Counts whatever else can come back, a failure included. It is expected
                        // to stay at 0, so a call that meets a busy database has to wait its turn
                        // and not give up.
                        ++other;
                        break;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought.load(), 1);
    EXPECT_EQ(owned.load(), 49);
    EXPECT_EQ(other.load(), 0);
    auto store = Open();
    // 1000 less one price of 300; a second charge would show here as 400.
    EXPECT_EQ(Jewels(*store, id), 700);
    std::vector<int> items;
    ASSERT_EQ(store->GetOwnedItems(id, &items), StoreStatus::Ok);
    EXPECT_EQ(items, std::vector<int>{10});
}

// The items differ, so ownership cannot stop the second purchase; the balance alone must. The
// price is 300 of 500 jewels, so after one purchase 200 are left and the other nine fall short.
TEST_P(StoreTest, ConcurrentPurchasesNeverOverdraw) {
    // Enough jewels for one of the ten different items.
    const long long id = NewAccount(*Open(), "buyer", 500);
    std::atomic<int> bought{0}, poor{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&, t] {
            auto store = Open();
            long long jewels = 0;
            // The thread's number is captured by value because the loop goes on changing it, and
            // it makes the item: 100 for the first thread up to 109 for the last.
            const auto outcome = store->BuyItem(id, 100 + t, 300, 1000, &jewels);
            if (outcome == server::BuyOutcome::Bought) ++bought;
            if (outcome == server::BuyOutcome::NotEnoughJewels) ++poor;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought.load(), 1);
    // One bought and nine poor account for the ten calls, so no call ended in a failure of another
    // kind.
    EXPECT_EQ(poor.load(), 9);
    auto store = Open();
    EXPECT_EQ(Jewels(*store, id), 200);
    std::vector<int> items;
    ASSERT_EQ(store->GetOwnedItems(id, &items), StoreStatus::Ok);
    EXPECT_EQ(items.size(), 1u);  // a refused purchase leaves no ownership behind
}

// Eight connections claim the same mail at once. The claim also holds a mail that pays nothing by
// claiming, a mail of another account and the reward a second time, so it tests the filter as well
// as the race.
TEST_P(StoreTest, ConcurrentMailClaimsPayOnce) {
    auto store = Open();
    const long long id = NewAccount(*store, "mailer", 0);
    const long long other = NewAccount(*store, "someone", 0);
    long long reward = 0, plain = 0, foreign = 0;
    ASSERT_EQ(store->SendMail(id, {"a", "b", "VoteReward", "", 0, 40, 1}, &reward), StoreStatus::Ok);
    ASSERT_EQ(store->SendMail(id, {"a", "b", "Mail", "", 0, 999, 1}, &plain), StoreStatus::Ok);
    ASSERT_EQ(store->SendMail(other, {"a", "b", "VoteReward", "", 0, 500, 1}, &foreign), StoreStatus::Ok);
    std::atomic<int> paid{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            auto own = Open();
            std::vector<long long> collected;
            long long jewels = 0;
            // Ok by itself proves little, since a claim that finds nothing left to pay may answer
            // Ok too. A thread counts as paid when the list holds the reward exactly once, without
            // the plain or the foreign mail.
            if (own->CollectMails(id, {reward, plain, foreign, reward}, server::kDefaultMaxJewels, 0,
                                  &collected, &jewels) == StoreStatus::Ok &&
                collected == std::vector<long long>{reward}) {
                ++paid;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(paid.load(), 1);
    // 40 is one payment. Paying the repeated id would give 80, and the plain or the foreign mail
    // would add 999 or 500.
    EXPECT_EQ(Jewels(*store, id), 40);
    EXPECT_EQ(Jewels(*store, other), 0);
    std::vector<server::MailRecord> left;
    ASSERT_EQ(store->ListMails(id, &left), StoreStatus::Ok);
    ASSERT_EQ(left.size(), 1u);  // the plain mail stays
    EXPECT_EQ(left[0].id, plain);
}

// Claims a gift, a jewel mail and a letter, repeats the claim, then reads the letter twice. A
// repeat must pay nothing but still name what was collected before, so a caller can give the same
// answer again.
TEST_P(StoreTest, ItemGiftsAndReadLettersHoldOnceAndRepeatsAreNamedAgain) {
    auto store = Open();
    const long long id = NewAccount(*store, "reader", 10);
    // Sends a mail of one kind and value to the reader and returns its id; the other fields keep
    // their defaults.
    auto send = [&](const char* kind, int value) {
        server::MailInput mail;
        mail.kind = kind;
        mail.value = value;
        long long mailId = 0;
        EXPECT_EQ(store->SendMail(id, mail, &mailId), StoreStatus::Ok);
        return mailId;
    };
    // The declarations run from left to right, so the ids are handed out in this order; the lists
    // of ids below are expected in it.
    const long long gift = send("Item", 42), jewels = send("VoteReward", 5), letter = send("Mail", 0);

    std::vector<long long> collected;
    long long total = 0;
    server::MailClaimExtras extras;
    ASSERT_EQ(store->CollectMails(id, {gift, jewels, letter}, server::kDefaultMaxJewels, 77, &collected,
                                  &total, &extras),
              StoreStatus::Ok);
    // The letter is part of the claim but is left out of the answer: reading takes it off the
    // list, not collecting.
    EXPECT_THAT(collected, ElementsAre(gift, jewels));
    EXPECT_EQ(total, 15) << "the gift pays no jewels";
    EXPECT_THAT(extras.items, ElementsAre(42));
    EXPECT_THAT(extras.alreadyCollected, IsEmpty());
    std::vector<int> owned;
    ASSERT_EQ(store->GetOwnedItems(id, &owned), StoreStatus::Ok);
    EXPECT_THAT(owned, ::testing::Contains(42));
    // 77 is the time passed with the claim; it is saved as the moment the item was acquired.
    EXPECT_EQ(Sql("SELECT acquired_at FROM owned_items WHERE item_index = 42"), "77");

    // The same claim again: nothing paid or granted twice, and the same mails and item named.
    ASSERT_EQ(
        store->CollectMails(id, {gift, jewels}, server::kDefaultMaxJewels, 90, &collected, &total, &extras),
        StoreStatus::Ok);
    EXPECT_THAT(collected, IsEmpty());
    // The mails move from the collected list to this one, and item 42 is named again although it
    // was granted the first time. The balance stays at 10 + 5 = 15.
    EXPECT_THAT(extras.alreadyCollected, ElementsAre(gift, jewels));
    EXPECT_THAT(extras.items, ElementsAre(42));
    EXPECT_EQ(total, 15);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM owned_items WHERE item_index = 42"), "1");

    // A letter read leaves the list and stays in the database with the time of its first reading.
    std::vector<long long> read;
    // Three ids with three outcomes: the letter is read, the gift is not a letter to read, and 999
    // is no mail here. The last two are left out of the answer without making the call fail.
    ASSERT_EQ(store->ReadMails(id, {letter, gift, 999}, 100, &read), StoreStatus::Ok);
    EXPECT_THAT(read, ElementsAre(letter));
    // Reading again at 200 names the letter as before but must not move its time; the query below
    // still finds 100.
    ASSERT_EQ(store->ReadMails(id, {letter}, 200, &read), StoreStatus::Ok);
    EXPECT_THAT(read, ElementsAre(letter));
    EXPECT_EQ(Sql("SELECT read_time FROM mails WHERE id = " + std::to_string(letter)), "100");
    std::vector<server::MailRecord> left;
    ASSERT_EQ(store->ListMails(id, &left), StoreStatus::Ok);
    EXPECT_THAT(left, IsEmpty());
    const long long stranger = NewAccount(*store, "stranger", 0);
    // A foreign letter gives Ok with an empty list, not an error status, just as an unknown id
    // does.
    ASSERT_EQ(store->ReadMails(stranger, {letter}, 300, &read), StoreStatus::Ok);
    EXPECT_THAT(read, IsEmpty()) << "another's letter";
}

// Sets up a second video that breaks both rules at once, to fix which reason is given first, and
// then raises the daily number so that the interval is the one reason left.
TEST_P(StoreTest, ARefusedVideoSaysWhetherTheDayIsFullOrTheLastWasTooRecent) {
    auto store = Open();
    const long long id = NewAccount(*store, "viewer", 0);
    server::VideoRewardInput input{30, 1, 20, 86400 * 100};
    long long jewels = 0;
    // Starts with a reason in it, so the None expected after the first call has to be written by
    // the store.
    server::VideoRefusal why = server::VideoRefusal::DailyLimit;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels, &why), StoreStatus::Ok);
    EXPECT_EQ(why, server::VideoRefusal::None);
    // Five seconds later both limits apply: one of one video is paid, and 5 is less than the
    // interval of 20. The daily limit is named because waiting out the interval would not help.
    input.now += 5;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels, &why), StoreStatus::Refused);
    EXPECT_EQ(why, server::VideoRefusal::DailyLimit) << "one a day, and that one is paid";
    input.perDay = 3;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels, &why), StoreStatus::Refused);
    EXPECT_EQ(why, server::VideoRefusal::TooSoon);
}

// Walks along the edges of both limits with 30 jewels a video, two a day and 20 seconds between
// them, starting at the first second of day 100.
TEST_P(StoreTest, VideoRewardsKeepToTheDailyNumberAndTheInterval) {
    auto store = Open();
    const long long id = NewAccount(*store, "viewer", 0);
    server::VideoRewardInput input{30, 2, 20, 86400 * 100};
    long long jewels = 0;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);
    EXPECT_EQ(jewels, 30);
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Refused);  // replayed at once
    // Exactly 20 seconds after the paid video is late enough; the refused call in between has not
    // moved the start of the interval.
    input.now += 20;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);
    input.now += 100;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Refused);  // two a day
    // Days change at multiples of 86400 seconds, so the first second of day 101 already has its
    // own count.
    input.now = 86400 * 101;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);  // a new day
    // Three paid videos of 30 jewels; the two refused ones added nothing.
    EXPECT_EQ(Jewels(*store, id), 90);
    EXPECT_EQ(store->PayVideoReward(424242, input, &jewels), StoreStatus::NotFound);
}

// Three smaller contracts with the same two accounts: the number of costumes and who may delete
// them, the lock between contest entries, and the outcomes of a friend code with the mails it
// sends.
TEST_P(StoreTest, CostumesContestAndFriendCodes) {
    auto store = Open();
    const long long id = NewAccount(*store, "dresser", 0, 11111111);
    const long long friendId = NewAccount(*store, "friend", 0, 22222222);
    long long first = 0, second = 0, third = 0;
    EXPECT_EQ(store->SaveCostume(id, "0,-1", 2, 1, &first), StoreStatus::Ok);
    EXPECT_EQ(store->SaveCostume(id, "0,10", 2, 1, &second), StoreStatus::Ok);
    // The limit passed in is 2 and two costumes are saved, so the third is refused.
    EXPECT_EQ(store->SaveCostume(id, "0,11", 2, 1, &third), StoreStatus::Refused);
    // A costume of another account answers like one that does not exist, and it stays: the owner's
    // own delete on the next line still finds it.
    EXPECT_EQ(store->DeleteCostume(friendId, first), StoreStatus::NotFound);  // not the friend's
    EXPECT_EQ(store->DeleteCostume(id, first), StoreStatus::Ok);
    EXPECT_EQ(store->DeleteCostume(id, first), StoreStatus::NotFound);
    std::vector<server::CostumeRecord> costumes;
    ASSERT_EQ(store->ListCostumes(id, &costumes), StoreStatus::Ok);
    ASSERT_EQ(costumes.size(), 1u);
    EXPECT_EQ(costumes[0].costume, "0,10");

    long long entry = 0;
    // The third argument is the time of the entry and the fourth the time until which the account
    // is then locked. The entry at 100 locks until 200, so 199 is refused and 200 is let in.
    EXPECT_EQ(store->EnterContest(id, "0", 100, 200, &entry), StoreStatus::Ok);
    EXPECT_EQ(store->EnterContest(id, "0", 199, 299, &entry), StoreStatus::Refused);
    EXPECT_EQ(store->EnterContest(id, "0", 200, 300, &entry), StoreStatus::Ok);  // the lock ends exactly now

    server::FriendCodeInput input;
    // The first mail goes to the owner of the code, the second to the player who enters it. Both
    // senders are left empty here; the store fills in the other player's nickname, as the checks
    // below show.
    input.friendMail = {"", "", "RecomReward", "", 0, 100, 5};
    input.userMail = {"", "", "RecomFriend", "", 0, 50, 5};
    input.code = 11111111;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::OwnCode);
    input.code = 33333333;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::NoSuchCode);
    input.code = 22222222;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::Accepted);
    // One accepted code is all an account gets. The single mail in either list below shows that
    // this repeat sent nothing, nor did the two refused codes before it.
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::AlreadyEntered);
    std::vector<server::MailRecord> mails;
    ASSERT_EQ(store->ListMails(friendId, &mails), StoreStatus::Ok);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].kind, "RecomReward");
    EXPECT_EQ(mails[0].from, "nick-dresser");
    ASSERT_EQ(store->ListMails(id, &mails), StoreStatus::Ok);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].kind, "RecomFriend");
    EXPECT_EQ(mails[0].from, "nick-friend");
}

// The answer to one report as a line per player, so that a difference shows who.
std::vector<std::string> TownLines(const server::TownView& view) {
    // Keeps the order of the answer, so comparing two such lists also compares who counts as
    // nearer. Costume and stage are not part of a line.
    std::vector<std::string> lines;
    for (const auto& e : view.nearest)
        lines.push_back(e.nickName + "@" + std::to_string(e.x) + "," + std::to_string(e.y) + ":" + e.chat);
    return lines;
}

// Reports `entry` to both towns; the store must answer as the memory does.
void ExpectSameTown(server::Store& store, server::TownPresence& memory, const server::TownEntry& entry,
                    double now, std::size_t maxOthers, const std::string& where) {
    // Both towns have to get the report, with the same time and number of others, or their
    // contents drift apart and later comparisons fail for no reason of their own. A failure ends
    // this one comparison; the caller carries on with the next report.
    const server::TownView expected = memory.Report(entry, now, maxOthers);
    server::TownView view;
    ASSERT_EQ(store.ReportTown(entry, now, maxOthers, &view), StoreStatus::Ok) << where;
    ASSERT_EQ(TownLines(view), TownLines(expected)) << where;
    EXPECT_EQ(view.self.costume, entry.costume) << where;
    EXPECT_EQ(view.self.reportedAt, now) << where;
}

// Derives the player's fields from the id, so a line in a failed expectation leads back to its
// player: id 7 gives code 10000007, nickname "P7" and costume "0,1,7".
server::TownEntry TownPlayer(long long id, float x, float y) {
    server::TownEntry entry;
    entry.userId = id;
    entry.code = 10000000 + static_cast<int>(id);
    entry.nickName = "P" + std::to_string(id);
    entry.x = x;
    entry.y = y;
    entry.costume = "0,1," + std::to_string(id);
    return entry;
}

// The town a store keeps for several processes answers every report as one
// process's own presence does: the same players, nearest first, the same expiry.
TEST_P(StoreTest, TheTownInTheDatabaseAnswersAsThePresenceInMemory) {
    auto store = Open();
    server::TownPresence memory;
    // A fixed seed on a generator whose sequence the C++ standard defines, so a failing round can
    // be repeated.
    std::minstd_rand random(7);
    // Few spots, so that distances tie and the arrival order decides.
    auto spot = [&random] { return static_cast<float>(static_cast<int>(random() % 7) * 12.5 - 40); };
    // The time has a fraction, so a store that rounded it to whole seconds would fail the check of
    // reportedAt.
    double now = 5000.25;
    for (int round = 0; round < 12; ++round, now += 2.0) {
        for (int player = 1; player <= 30; ++player) {
            // Some players stop reporting for a while (past the expiry), then come back.
            if (player % 5 == 0 && round >= 2 && round < 11) continue;
            // About one in four of the remaining turns is left out, so the order of arrival and
            // the age of the reports vary between players.
            if (random() % 4 == 0) continue;
            // The two spot() calls may run in either order, so x and y can change places between
            // compilers. That is harmless, as both towns are given the same entry.
            server::TownEntry entry = TownPlayer(player, spot(), spot());
            entry.chat = round % 3 == 0 ? "hi" : "";
            entry.stage = round % 2;
            ExpectSameTown(*store, memory, entry, now, 5,
                           "round " + std::to_string(round) + ", player " + std::to_string(player));
        }
        std::size_t count = 0;
        ASSERT_EQ(store->CountTown(now, &count), StoreStatus::Ok);
        // Players who have stopped reporting must drop out of both counts at the same time, even
        // in rounds where none of the compared answers would have named them.
        EXPECT_EQ(count, memory.Count(now)) << "round " << round;
    }
    // Starts at 1 so that the 0 expected below has to be written by the store.
    std::size_t count = 1;
    ASSERT_EQ(store->CountTown(now + 60, &count), StoreStatus::Ok);
    EXPECT_EQ(count, 0u) << "everyone has left";
    EXPECT_EQ(store->SharesTown(), GetParam().name == "Postgres");
}

// The database reads only a square of the town around the reporter; whoever is
// nearest must be found however far that is. Each case is a town of its own
// (the last one has left). Its reporter comes in on a new connection, which
// starts with the smallest square; the others report on one connection
// throughout, so that the square one answer needed carries over into a town
// that needs another.
TEST_P(StoreTest, TheTownInTheDatabaseFindsTheNearestBeyondItsSquare) {
    namespace town = protocol::town;
    struct Spot {
        float x;
        float y;
    };
    struct Case {
        const char* what;
        std::vector<Spot> others;  // report first, in this order
        Spot reporter;
        std::size_t maxOthers;
    };
    // The strip has x from 0 to 49 and y from 0 down to -324. The two remainders repeat together
    // only after 1850 steps, so the 200 players stand on 200 different spots.
    std::vector<Spot> crowd;  // 200 in a narrow strip, then a few far along x
    for (int i = 0; i < 200; ++i)
        crowd.push_back({static_cast<float>(i % 50), static_cast<float>(-(i % 37) * 9)});
    crowd.insert(crowd.end(), {{2000, -100}, {2600, -100}, {-900, -100}, {3400, 20}});
    // Two cases in numbers. From x 2300 the players at 2000 and 2600 tie at 300 and the earlier
    // arrival goes first, with 3400 third at about 1106, while the strip begins over 2250 away.
    // From (0, -150) the player at (0, -80) is 70 away, nearer than the three diagonal ones at
    // about 78 and 85, although a square that just reaches those three does not contain it.
    const std::vector<Case> cases = {
        {"a crowd: the nearest are close by", crowd, {25, -150}, 30},
        {"the crowd left behind: the nearest are far along x", crowd, {2300, -100}, 3},
        {"nearer along x than a crowd far along y",
         {{0, 30}, {3, 30}, {6, 30}, {9, 30}, {300, town::kMinY}},
         {0, town::kMinY},
         3},
        {"just past a side of the square, nearer than its corners",
         {{60, -90}, {-60, -210}, {55, -205}, {0, -80}},
         {0, -150},
         3},
        {"fewer than asked, at both ends",
         {{town::kMinX, town::kMinY}, {town::kMaxX, town::kMaxY}},
         {1000, 0},
         30},
        {"at the left edge, one past it",
         {{town::kMinX - 400, 0}, {town::kMinX + 500, 0}, {town::kMinX + 900, 0}},
         {town::kMinX, 0},
         2},
        {"past the right edge",
         {{town::kMaxX, 0}, {town::kMaxX - 2000, 0}, {0, 0}},
         {town::kMaxX + 1000, 0},
         2},
        {"ties at the square's edge: the earlier arrival",
         {{40, 0}, {0, 32}, {-32, 0}, {32, 0}, {0, -32}, {-40, 0}},
         {0, 0},
         3},
        {"nobody asked for", {{1, 1}}, {0, 0}, 0},
        {"a crowd again after a sparse town", crowd, {10, -300}, 30},
    };
    auto store = Open();
    server::TownPresence memory;
    double now = 9000.5;
    for (const Case& c : cases) {
        // Moving the clock past the expiry empties both towns at once, so neither has to be
        // rebuilt and the connection keeps what it learned from the case before. The ids can start
        // at 1 again for the same reason.
        now += server::TownPresence::kExpireSeconds + 1;  // the town before has left
        long long id = 1;
        for (const Spot& spot : c.others)
            ExpectSameTown(*store, memory, TownPlayer(id++, spot.x, spot.y), now, c.maxOthers, c.what);
        // Opened after the others have reported, so this connection answers its first report with
        // the town already full.
        auto fresh = Open();
        // After the loop the id is one past the last of the others, so the reporter is a player of
        // its own.
        ExpectSameTown(*fresh, memory, TownPlayer(id, c.reporter.x, c.reporter.y), now, c.maxOthers, c.what);
        // And everyone once more, from where they stand.
        id = 1;
        // One second later nobody has expired, so the reporter is now among the others that these
        // players can see. The reports come from the first connection again.
        for (const Spot& spot : c.others)
            ExpectSameTown(*store, memory, TownPlayer(id++, spot.x, spot.y), now + 1, c.maxOthers, c.what);
    }
}

// Rates counted in the database keep to the window as the process's own counter does.
TEST_P(StoreTest, RatesInTheDatabaseCountAsTheCounterInMemory) {
    auto store = Open();
    // Three events per 100 seconds; the store is given the same two numbers with each TakeRate
    // below, and they must stay equal.
    server::WindowCounter memory(3, 100);
    struct Step {
        const char* key;
        double at;
        bool giveBack;  // give the key's latest event back instead of taking one
    };
    // Key a takes its slots at 0, 10 and 20 and is refused at 30. Giving back at 40 frees one
    // slot, which 45 takes, so 46 is refused again. The steps at 100 and 100.5 stand on and just
    // past the end of the window that began at 0, where counter and store must draw the line
    // alike.
    const Step steps[] = {
        {"a", 0, false},   {"a", 10, false},    {"a", 20, false},  {"a", 30, false},  // the fourth is refused
        {"b", 30, false},                                          // another key counts apart
        {"a", 40, true},   {"a", 45, false},    {"a", 46, false},  // a given-back slot is free again
        {"a", 100, false}, {"a", 100.5, false}, {"a", 110, false}, {"a", 125, false},  // the oldest leave
        {"b", 200, true},  {"b", 201, false},
    };
    for (const Step& step : steps) {
        // Neither call takes a time, so the time noted in a step that gives back is not used.
        if (step.giveBack) {
            memory.GiveBack(step.key);
            EXPECT_EQ(store->GiveBackRate("test", step.key), StoreStatus::Ok);
            continue;
        }
        bool taken = false;
        ASSERT_EQ(store->TakeRate("test", step.key, 3, 100, step.at, &taken), StoreStatus::Ok);
        // The expected value is whatever the counter says; the notes in the table explain the
        // steps but are not checked by themselves.
        EXPECT_EQ(taken, memory.TryTake(step.key, step.at)) << step.key << " at " << step.at;
    }
    EXPECT_EQ(store->SharesRates(), GetParam().name == "Postgres");
}

// Wrong keys counted in the database are answered as late as the process's own guard answers them.
TEST_P(StoreTest, WrongKeysInTheDatabaseAreDelayedAsByTheGuardInMemory) {
    auto store = Open();
    // The store is told the limits through this object's own accessors below, so changing the
    // numbers here changes both sides.
    server::KeyFailureGuard memory(3, 1);
    const struct {
        const char* address;
        double at;
    } steps[] = {
        {"10.0.0.1", 0},  {"10.0.0.1", 1},   {"10.0.0.1", 2},   {"10.0.0.1", 3},  // the fourth is late
        {"10.0.0.2", 3},                                                          // another address apart
        {"10.0.0.1", 4},  {"10.0.0.1", 5},   {"10.0.0.1", 6},                     // doubling
        {"10.0.0.1", 40}, {"10.0.0.1", 200}, {"10.0.0.1", 201},                   // a quiet minute ends it
        {"10.0.0.3", 0},  {"10.0.0.3", 59},  {"10.0.0.3", 61},  {"10.0.0.3", 62}, {"10.0.0.3", 63},
    };
    for (const auto& step : steps) {
        // Starts at -1 so that a delay the store leaves unwritten does not pass for "no delay".
        long long delay = -1;
        // The store gets address and number joined into one key, while the guard takes them as two
        // arguments; both must describe the same counter.
        ASSERT_EQ(store->NoteKeyFailure(memory.What(), std::string(step.address) + "#7", memory.Before(),
                                        memory.FirstDelay().count(),
                                        server::KeyFailureGuard::kLongestDelay.count(), step.at, &delay),
                  StoreStatus::Ok);
        // Bare counts are compared, so the store's delay has to be in the same unit as the
        // guard's.
        EXPECT_EQ(delay, memory.NoteFailure(step.address, 7, step.at).count())
            << step.address << " at " << step.at;
    }
}

// The limit is 2 reports: the first, at time 10, leaves the account free, and the second, at 11,
// bans it until 1000. Clearing the bans must reset the report count too, or the account would go
// on from 2.
TEST_P(StoreTest, TamperingReportsLeadToAHackBanThatUnbanLifts) {
    auto store = Open();
    const long long id = NewAccount(*store, "cheat", 0);
    // Starts as true so that the first report has to write the false expected below.
    bool banned = true;
    EXPECT_EQ(store->ReportHack(id, "a", 10, 2, 1000, &banned), StoreStatus::Ok);
    EXPECT_FALSE(banned);
    EXPECT_EQ(store->ReportHack(id, "b", 11, 2, 1000, &banned), StoreStatus::Ok);
    EXPECT_TRUE(banned);
    server::AccountRecord account;
    ASSERT_EQ(store->GetAccount(id, &account), StoreStatus::Ok);
    EXPECT_EQ(account.hackBanUntil, 1000);
    EXPECT_EQ(account.hackReports, 2);
    ASSERT_EQ(store->ClearBans(id), StoreStatus::Ok);
    ASSERT_EQ(store->GetAccount(id, &account), StoreStatus::Ok);
    EXPECT_EQ(account.hackBanUntil, 0);
    EXPECT_EQ(account.hackReports, 0);
    EXPECT_EQ(store->ClearBans(999999), StoreStatus::NotFound);
}

// Contest seasons: one closer wins however many try at once, and its prizes are mailed once.
TEST_P(StoreTest, AContestSeasonClosesOnceUnderConcurrentClosers) {
    // Eight connections close season 1 at the same moment. One must win, mail three prizes and
    // open season 2; the others must be refused without any effect.
    auto store = Open();
    server::SeasonOpenInput open;
    open.now = 1000;
    open.lengthSeconds = 500;
    open.houseEntries = {{"Mina", "0,1"}, {"Ari", "0,2"}};
    server::ContestSeasonRecord season;
    ASSERT_EQ(store->OpenContestSeason(open, &season), StoreStatus::Ok);
    EXPECT_EQ(season.number, 1);
    // The season opens at 1000 and lasts 500 seconds.
    EXPECT_EQ(season.endsAt, 1500);
    const long long first = NewAccount(*store, "first", 0), second = NewAccount(*store, "second", 0),
                    third = NewAccount(*store, "third", 0), fourth = NewAccount(*store, "fourth", 0);
    long long entry = 0;
    // The order of entry is not the order of the likes, so the prizes cannot come out right by
    // entry order alone; it matters only for the tie between third and fourth.
    for (long long id : {third, first, fourth, second})
        ASSERT_EQ(store->EnterContest(id, "0", 1100, 0, &entry), StoreStatus::Ok);
    // Likes by hand; the house's Mina leads but can win nothing.
    Sql("UPDATE contest_entries SET like_count = 9 WHERE house_name = 'Mina'");
    Sql("UPDATE contest_entries SET like_count = 5 WHERE user_id = " + std::to_string(first));
    Sql("UPDATE contest_entries SET like_count = 4 WHERE user_id = " + std::to_string(second));
    // A tie: third entered before fourth, so third takes the third place.
    Sql("UPDATE contest_entries SET like_count = 3 WHERE user_id = " + std::to_string(third));
    Sql("UPDATE contest_entries SET like_count = 3 WHERE user_id = " + std::to_string(fourth));

    server::SeasonCloseInput close;
    // The close names the season it means. Once one closer is through, season 1 is no longer open,
    // and the same input is refused from then on.
    close.number = 1;
    close.now = 1600;
    // The next season starts where the last one ended, at 1500, although the close comes at 1600,
    // so no time falls between the two.
    close.nextStartsAt = 1500;
    close.nextEndsAt = 2000;
    close.houseEntries = open.houseEntries;
    // The recipient's name is left empty in the prize mails; the check of the first prize expects
    // the store to put in the winner's nickname.
    close.prizeMails[0] = server::MailInput{"won", "", "Item", "won", 0, 704, 1600};
    close.prizeMails[1] = server::MailInput{"second", "", "ContestReward", "second", 0, 300, 1600};
    close.prizeMails[2] = server::MailInput{"third", "", "ContestReward", "third", 0, 150, 1600};
    constexpr int kClosers = 8;
    std::atomic<int> ready{0}, closed{0}, refused{0};
    std::vector<std::thread> closers;
    for (int i = 0; i < kClosers; ++i) {
        closers.emplace_back([&] {
            auto mine = Open();
            // The threads open their connections first and then wait for one another, so the
            // closes overlap; otherwise the first thread could be done before the last one has
            // opened its database.
            ++ready;
            while (ready < kClosers) std::this_thread::yield();
            server::SeasonCloseOutcome outcome;
            // A status other than Ok or Refused is counted in neither number, so the two sums
            // below would fail for it.
            const StoreStatus status = mine->CloseContestSeason(close, &outcome);
            if (status == StoreStatus::Ok) ++closed;
            if (status == StoreStatus::Refused) ++refused;
        });
    }
    for (std::thread& t : closers) t.join();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(refused, kClosers - 1);

    auto mailsOf = [&](long long id) {
        std::vector<server::MailRecord> mails;
        EXPECT_EQ(store->ListMails(id, &mails), StoreStatus::Ok);
        return mails;
    };
    using Mail = server::MailRecord;
    EXPECT_THAT(mailsOf(first), ElementsAre(AllOf(Field(&Mail::kind, "Item"), Field(&Mail::value, 704),
                                                  Field(&Mail::to, "nick-first"))));
    EXPECT_THAT(mailsOf(second),
                ElementsAre(AllOf(Field(&Mail::kind, "ContestReward"), Field(&Mail::value, 300))));
    EXPECT_THAT(mailsOf(third),
                ElementsAre(AllOf(Field(&Mail::kind, "ContestReward"), Field(&Mail::value, 150))))
        << "on a tie the earlier entry goes first";
    // Has 3 likes like the third place but entered later, and there is no fourth prize.
    EXPECT_THAT(mailsOf(fourth), ::testing::IsEmpty());

    // The next season is open with its own house entries; the finished one keeps its record.
    ASSERT_EQ(store->OpenContestSeason(open, &season), StoreStatus::Ok);
    // Opening while a season is open returns that season: the input still says 1000, but the
    // answer is season 2 with the start the close gave it.
    EXPECT_EQ(season.number, 2);
    EXPECT_EQ(season.startsAt, 1500);
    std::vector<server::ContestEntryRecord> ranking;
    ASSERT_EQ(store->ContestRanking(2, 10, &ranking), StoreStatus::Ok);
    using Entry = server::ContestEntryRecord;
    // House entries belong to no account, so their user id is 0. They start the new season without
    // the 9 likes Mina had in the old one.
    EXPECT_THAT(ranking, ElementsAre(AllOf(Field(&Entry::nickName, "Mina"), Field(&Entry::house, true),
                                           Field(&Entry::likes, 0), Field(&Entry::userId, 0)),
                                     Field(&Entry::nickName, "Ari")));
    ASSERT_EQ(store->ContestRanking(1, 10, &ranking), StoreStatus::Ok);
    // Four players and two house entries remain under season 1 after the close.
    EXPECT_EQ(ranking.size(), 6u);
    server::ContestSeasonRecord last;
    server::ContestEntryRecord winner;
    ASSERT_EQ(store->LastContestWinner(&last, &winner), StoreStatus::Ok);
    EXPECT_EQ(last.number, 1);
    // The winner is the best entry of a player: first with 5 likes, not Mina with 9.
    EXPECT_EQ(winner.userId, first);
    EXPECT_EQ(winner.likes, 5);
    // Once closed, closing again sends nothing.
    server::SeasonCloseOutcome again;
    EXPECT_EQ(store->CloseContestSeason(close, &again), StoreStatus::Refused);
    EXPECT_THAT(mailsOf(first), ::testing::SizeIs(1));
}

// Rounds deal the season's entries of others the voter has not voted on, the least
// seen first; video rounds keep to their number and interval; a round of a closed
// season counts nothing.
TEST_P(StoreTest, ContestRoundsAreFairLimitedAndBelongToTheirSeason) {
    auto store = Open();
    // Five entries of others and one of the voter's own, which must not be dealt to the voter.
    ASSERT_NO_FATAL_FAILURE(OpenSeasonWithEntries(*store, 5));
    const long long voter = NewAccount(*store, "voter", 40);
    long long entry = 0;
    ASSERT_EQ(store->EnterContest(voter, "0", 1000, 0, &entry), StoreStatus::Ok);

    server::ContestRoundInput round;
    round.size = 4;
    round.video = true;
    round.now = 2000;
    round.season = 1;
    round.videoPerDay = 3;
    round.videoIntervalSeconds = 10;
    std::vector<server::ContestEntryRecord> dealt;
    server::ContestRoundRefusal refusal;
    std::set<long long> voted;
    // Rounds at 2000, 2010 and 2020, exactly the interval apart. The third is dealt without a
    // vote, so its size shows what two votes leave over.
    for (int i = 0; i < 3; ++i, round.now += 10) {
        ASSERT_EQ(store->DealContestRound(voter, round, &dealt, &refusal), StoreStatus::Ok) << i;
        for (const auto& e : dealt) {
            EXPECT_NE(e.userId, voter) << "never the voter's own";
            EXPECT_EQ(voted.count(e.id), 0u) << "never an entry voted on";
        }
        if (i < 2) {
            ASSERT_FALSE(dealt.empty());
            server::ContestVoteInput vote{dealt[0].id, dealt[0].userId, 0, round.now, 1};
            server::ContestVoteOutcome outcome;
            ASSERT_EQ(store->VoteContest(voter, vote, &outcome), StoreStatus::Ok);
            EXPECT_FALSE(outcome.staleSeason);
            voted.insert(dealt[0].id);
        }
    }
    EXPECT_EQ(dealt.size(), 3u) << "five others, two voted on";
    // The loop has moved the time on to 2030, so the interval is over and the daily number of 3 is
    // what refuses. The wait ends at 86400, the start of the next day.
    EXPECT_EQ(store->DealContestRound(voter, round, &dealt, &refusal), StoreStatus::Refused);
    EXPECT_EQ(refusal.reason, server::ContestRoundRefusal::Reason::VideoDaily);
    EXPECT_EQ(refusal.waitUntil, 86400);
    round.now = 86400 + 5;
    ASSERT_EQ(store->DealContestRound(voter, round, &dealt, &refusal), StoreStatus::Ok) << "a new UTC day";
    // The refused deal on the next line is given the same list, so the round is copied first; the
    // late vote further down needs an entry of it.
    const std::vector<server::ContestEntryRecord> lastRound = dealt;
    EXPECT_EQ(store->DealContestRound(voter, round, &dealt, &refusal), StoreStatus::Refused);
    EXPECT_EQ(refusal.reason, server::ContestRoundRefusal::Reason::VideoInterval);
    // The last video round was at 86405 and the interval is 10 seconds, so the wait ends at 86415.
    EXPECT_EQ(refusal.waitUntil, 86400 + 15);
    // Views: every entry but the voter's was dealt at least once, none more than the rounds.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM contest_entries WHERE views = 0"), "1");

    // The season closes: the round dealt before counts nothing, and says so.
    server::SeasonCloseInput close;
    // The close comes at 86405, before the planned end at 87400, and is accepted: when to close is
    // up to the caller.
    close.number = 1;
    close.now = round.now;
    close.nextStartsAt = round.now;
    close.nextEndsAt = round.now + 86400;
    server::SeasonCloseOutcome closed;
    ASSERT_EQ(store->CloseContestSeason(close, &closed), StoreStatus::Ok);
    ASSERT_FALSE(lastRound.empty());
    // Read between the close and the late vote, so the comparison below shows the effect of the
    // vote alone.
    const std::string likes =
        Sql("SELECT like_count FROM contest_entries WHERE id = " + std::to_string(lastRound[0].id));
    server::ContestVoteInput late{lastRound[0].id, lastRound[0].userId, 0, round.now, 2};
    server::ContestVoteOutcome outcome;
    ASSERT_EQ(store->VoteContest(voter, late, &outcome), StoreStatus::Ok);
    // The vote is answered with Ok and this flag, not with an error status. Neither the likes nor
    // the voter's 40 jewels change.
    EXPECT_TRUE(outcome.staleSeason);
    EXPECT_EQ(outcome.jewelsAfter, 40);
    EXPECT_EQ(Sql("SELECT like_count FROM contest_entries WHERE id = " + std::to_string(lastRound[0].id)),
              likes);
    // A free round waits for the vote lock and names its end.
    Sql("UPDATE accounts SET vote_lock_end = 999999 WHERE id = " + std::to_string(voter));
    // The lock is looked at for rounds without a video, so the same input with video switched off
    // is now refused until the lock ends.
    round.video = false;
    EXPECT_EQ(store->DealContestRound(voter, round, &dealt, &refusal), StoreStatus::Refused);
    EXPECT_EQ(refusal.reason, server::ContestRoundRefusal::Reason::VoteLock);
    EXPECT_EQ(refusal.waitUntil, 999999);
}

// Many voters dealing and voting at once over a few entries (and one voter on
// two connections at once): no command gives up for the others' sake, every like
// is one voter's one vote on that entry, and every entry dealt is a view.
TEST_P(StoreTest, ConcurrentVotersCountOnceAndNoneIsTurnedAway) {
    auto store = Open();
    ASSERT_NO_FATAL_FAILURE(OpenSeasonWithEntries(*store, 6));
    constexpr int kVoters = 8;
    std::vector<long long> voters;
    for (int i = 0; i < kVoters; ++i) voters.push_back(NewAccount(*store, "voter" + std::to_string(i), 0));
    // Makes nine connections for eight accounts, so the first account deals and votes from two
    // threads at once.
    voters.push_back(voters.front());  // the first voter's second connection

    std::atomic<long long> dealt{0}, counted{0};
    // Sized before the threads start, and each thread appends to its own element, so no lock is
    // needed.
    std::vector<std::vector<StoreStatus>> statuses(voters.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < voters.size(); ++t) {
        threads.emplace_back([&, t] {
            auto own = Open();
            server::ContestRoundInput round;
            round.season = 1;
            round.now = 2000;
            // Twenty attempts are more than the six entries an account can vote on; the loop
            // normally ends when a round comes back empty. A refused deal ends it too, and is
            // already noted for the check after the join.
            for (int attempt = 0; attempt < 20; ++attempt) {
                std::vector<server::ContestEntryRecord> entries;
                server::ContestRoundRefusal refusal;
                const StoreStatus deal = own->DealContestRound(voters[t], round, &entries, &refusal);
                statuses[t].push_back(deal);
                if (deal != StoreStatus::Ok || entries.empty()) break;
                // Counted before the vote, because a view comes from the deal, whether or not the
                // vote goes through.
                dealt += static_cast<long long>(entries.size());
                // Takes a different position on each attempt, so the votes do not pile up on
                // whichever entry is dealt first.
                const auto& pick = entries[static_cast<std::size_t>(attempt) % entries.size()];
                server::ContestVoteInput vote{pick.id, pick.userId, round.now, round.now, 1};
                server::ContestVoteOutcome outcome;
                const StoreStatus voted = own->VoteContest(voters[t], vote, &outcome);
                // The second connection's rounds replace the first's: a vote may find its
                // entry no longer dealt, or its round voted on.
                if (voted != StoreStatus::NotFound && voted != StoreStatus::Refused)
                    statuses[t].push_back(voted);
                if (voted == StoreStatus::Ok) ++counted;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < voters.size(); ++t)
        EXPECT_THAT(statuses[t], testing::Each(StoreStatus::Ok)) << "connection " << t;
    // Eight accounts with six entries make 48 possible votes. The bound is 40 because the two
    // connections that share an account can spoil votes for each other.
    EXPECT_GE(counted.load(), kVoters * 5) << "each voter votes on (nearly) every entry";
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM contest_votes"), std::to_string(counted.load()));
    EXPECT_EQ(Sql("SELECT SUM(like_count) FROM contest_entries"), std::to_string(counted.load()));
    // The totals above could agree even if a like had gone to the wrong entry, so this compares
    // the likes and the votes entry by entry.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM contest_entries e WHERE like_count <> (SELECT COUNT(*) FROM "
                  "contest_votes v WHERE v.entry_id = e.id)"),
              "0");
    // The sum matches only if no deal overwrote the count of another that ran at the same time.
    EXPECT_EQ(Sql("SELECT SUM(views) FROM contest_entries"), std::to_string(dealt.load()));
}

// Transfer codes on both engines: one live code per account, used once, only
// while valid, and never onto a device whose own account has progress. A
// fresh account the new device held is set aside where no sign-in reaches it.
TEST_P(StoreTest, ATransferCodeMovesItsAccountOnceWhileValid) {
    // Uses codes in the order replaced, unknown, refused by the device, expired and valid, so that
    // the valid use also shows that none of the refusals before it spent the code.
    auto store = Open();
    using server::TransferOutcome;
    const long long moving = NewAccount(*store, "old-phone", 500);
    const long long fresh = NewAccount(*store, "new-phone", 500);
    const long long played = NewAccount(*store, "played-phone", 500);
    long long jewels = 0;
    // This purchase is the progress that protects the account on played-phone. The one on
    // new-phone has the same starting jewels and nothing else, so it may be set aside.
    ASSERT_EQ(store->BuyItem(played, 10, 100, 1000, &jewels), server::BuyOutcome::Bought);
    // The moved account gets 4242 as its login key and an account that is set aside gets 5151, so
    // the checks can tell which of the two keys went where.
    auto use = [&](const std::string& hash, const std::string& device, long long now) {
        server::TransferInput input;
        input.codeHash = hash;
        input.googleId = device;
        input.newLoginKey = 4242;
        input.retiredLoginKey = 5151;
        input.now = now;
        return store->UseTransferCode(input);
    };

    ASSERT_EQ(store->IssueTransferCode(moving, "hash-replaced", 2000 + 86400, 2000), StoreStatus::Ok);
    ASSERT_EQ(store->IssueTransferCode(moving, "hash-live", 3000 + 86400, 3000), StoreStatus::Ok);
    // Issuing the second code has ended the first, which now gets the same answer as a code that
    // was never issued.
    EXPECT_EQ(use("hash-replaced", "new-phone", 3001).outcome, TransferOutcome::NoSuchCode);
    EXPECT_EQ(use("never-issued", "new-phone", 3001).outcome, TransferOutcome::NoSuchCode);
    EXPECT_EQ(use("hash-live", "played-phone", 3001).outcome, TransferOutcome::HasProgress);
    // The end is exclusive: at 3000 + 86400 the code has expired, and one second earlier, below,
    // it still works.
    EXPECT_EQ(use("hash-live", "new-phone", 3000 + 86400).outcome, TransferOutcome::Expired);

    const server::TransferResult moved = use("hash-live", "new-phone", 3000 + 86399);
    ASSERT_EQ(moved.outcome, TransferOutcome::Moved);
    // The account keeps its id and its jewels; what changes is the device it belongs to and its
    // login key.
    EXPECT_THAT(
        moved.account,
        AllOf(Field(&server::AccountRecord::id, moving), Field(&server::AccountRecord::googleId, "new-phone"),
              Field(&server::AccountRecord::loginKey, 4242), Field(&server::AccountRecord::jewels, 500)));
    // A spent code is told apart from an unknown one, even when it is sent from a device without
    // an account.
    EXPECT_EQ(use("hash-live", "third-phone", 3000 + 86399).outcome, TransferOutcome::Used);
    server::AccountRecord setAside;
    ASSERT_EQ(store->GetAccount(fresh, &setAside), StoreStatus::Ok);
    EXPECT_THAT(setAside.googleId, HasSubstr("&")) << "no sign-in can send '&'";
    EXPECT_EQ(setAside.loginKey, 5151) << "its session ends too";

    // The old phone's id names no account any more: its next sign-in makes one.
    server::LoginInput login;
    login.googleId = "old-phone";
    login.nickName = "again";
    login.securityCode = "s";
    login.newLoginKey = 9;
    // Gives the same code each time, so it has to be one that no other account in this test holds.
    login.friendCodeSource = [] { return 19999999; };
    const server::LoginOutcome again = store->LoginAccount(login);
    ASSERT_EQ(again.status, StoreStatus::Ok);
    EXPECT_TRUE(again.created);
    EXPECT_NE(again.account.id, moving);
    // Moving the account back with a new code works the same way, onto a device it left.
    ASSERT_EQ(store->IssueTransferCode(moving, "hash-back", 5000 + 86400, 5000), StoreStatus::Ok);
    // By now old-phone holds the account made by the login above. That one has no progress, so it
    // is set aside as the one on new-phone was.
    EXPECT_EQ(use("hash-back", "old-phone", 5001).outcome, TransferOutcome::Moved);
}

}  // namespace
