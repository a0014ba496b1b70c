#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <thread>

#include "server/store/OpenStore.h"
#include "server/store/sqlite/SqliteDatabase.h"
#include "server/store/sqlite/SqliteMigrations.h"
#include "tests/server/game/GameFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;

using server::StoreStatus;

// What every store test needs: a database, stores opened on it, accounts.
class StoreFixture : public ::testing::Test {
  protected:
    std::unique_ptr<server::Store> Open() {
        std::string error;
        auto store = server::OpenStore(m_Database, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // A new account with the given jewels; returns its id.
    long long NewAccount(server::Store& store, const std::string& googleId, long long jewels, int code = 0) {
        server::LoginInput input;
        input.googleId = googleId;
        input.nickName = "nick-" + googleId;
        input.securityCode = "s";
        input.startingJewels = jewels;
        input.newLoginKey = 77;
        input.now = 1000;
        const int fixed = code != 0 ? code : 10000000 + static_cast<int>(m_NextCode++);
        input.friendCodeSource = [fixed] { return fixed; };
        const server::LoginOutcome outcome = store.LoginAccount(input);
        EXPECT_EQ(outcome.status, StoreStatus::Ok);
        return outcome.account.id;
    }

    long long Jewels(server::Store& store, long long id) {
        server::AccountRecord account;
        EXPECT_EQ(store.GetAccount(id, &account), StoreStatus::Ok);
        return account.jewels;
    }

    gametest::TempFolder m_Folder;
    std::string m_Database = "sqlite:" + m_Folder.Path() + "/store.sqlite";
    std::atomic<int> m_NextCode{1};
};

// The contract every store keeps, run against each kind of store.
class StoreTest : public StoreFixture, public ::testing::WithParamInterface<gametest::StoreKind> {
  protected:
    void SetUp() override {
        std::string skip;
        m_Database = GetParam().newDatabase(m_Folder.Path(), &skip);
        if (m_Database.empty()) GTEST_SKIP() << GetParam().name << " store: " << skip;
    }

    // One statement behind the store's back; the first value it returned.
    std::string Sql(const std::string& sql) {
        std::string value, error;
        EXPECT_TRUE(GetParam().exec(m_Database, sql, &value, &error)) << sql << ": " << error;
        return value;
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(gametest::StoreKinds()),
                         [](const ::testing::TestParamInfo<gametest::StoreKind>& info) {
                             return info.param.name;
                         });

// The SQLite file itself: its schema versions and the files older servers left.
using SqliteStoreTest = StoreFixture;

TEST_F(SqliteStoreTest, SchemaMigratesOnceAndRefusesANewerFile) {
    { auto store = Open(); }
    { auto again = Open(); }  // already migrated: nothing to do
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_Folder.Path() + "/store.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &select, nullptr);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), server::SqliteSchemaVersion());
    sqlite3_finalize(select);
    sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string error;
    EXPECT_EQ(server::OpenStore(m_Database, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("newer"));
    EXPECT_EQ(server::OpenStore("postgres://x", &error), nullptr);
}

TEST_F(SqliteStoreTest, AnOlderFileUpgradesWithItsCostumesAndNeverReusesACostumeId) {
    {
        // The file a server of schema 3 left: its newest costume (id 3) was deleted.
        std::string error;
        auto db = server::SqliteDatabase::Open(m_Folder.Path() + "/store.sqlite", &error);
        ASSERT_NE(db, nullptr) << error;
        ASSERT_TRUE(server::MigrateSqlite(*db, &error, 3)) << error;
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
    ASSERT_EQ(store->SaveCostume(1, "0,4", 60, 1, &fresh), StoreStatus::Ok);
    EXPECT_EQ(fresh, 3);  // the old file had no sequence: the highest id kept is the floor
    ASSERT_EQ(store->DeleteCostume(1, fresh), StoreStatus::Ok);
    ASSERT_EQ(store->SaveCostume(1, "0,5", 60, 1, &newer), StoreStatus::Ok);
    EXPECT_GT(newer, fresh);
    EXPECT_EQ(store->DeleteCostume(1, fresh), StoreStatus::NotFound);
    ASSERT_EQ(store->ListCostumes(1, &costumes), StoreStatus::Ok);
    EXPECT_THAT(costumes, ElementsAre(Field(&server::CostumeRecord::costume, "0,1"),
                                      Field(&server::CostumeRecord::costume, "0,2"),
                                      Field(&server::CostumeRecord::costume, "0,5")));
}

TEST_P(StoreTest, ABalanceNearThe64BitLimitNeitherOverflowsNorTurnsReal) {
    auto store = Open();
    const long long id = NewAccount(*store, "rich", 0);
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long mail = 0;
    ASSERT_EQ(store->SendMail(id, server::MailInput{"", "", "ContestReward", "", 0, 100, 1}, &mail),
              StoreStatus::Ok);
    Sql("UPDATE accounts SET jewels = " + std::to_string(kMax - 50));
    std::vector<long long> collected;
    long long jewels = 0;
    EXPECT_EQ(store->CollectMails(id, {mail}, kMax, &collected, &jewels), StoreStatus::JewelLimit);
    EXPECT_THAT(collected, ::testing::IsEmpty());
    server::VideoRewardInput video;
    video.jewels = 100;
    video.perDay = 5;
    video.maxJewels = kMax;
    video.now = 5000;
    EXPECT_EQ(store->PayVideoReward(id, video, &jewels), StoreStatus::JewelLimit);
    // A job's pay that does not fit leaves the job to collect later.
    server::AccountRecord after;
    ASSERT_EQ(store->StartJob(id, server::JobStartInput{1, 5000, 10, 5000}, &after), StoreStatus::Ok);
    server::JobEndInput job;
    job.albaIndex = 1;
    job.jewels = 100;
    job.now = 5000;
    job.maxJewels = kMax;
    server::JobEndOutcome outcome;
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::JewelLimit);
    job.jewels = 50;
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::Ok);  // exactly up to the cap
    EXPECT_EQ(outcome.jewelsAfter, kMax);
    EXPECT_EQ(store->EndJob(id, job, &outcome), StoreStatus::Refused);  // collected once
    EXPECT_EQ(Jewels(*store, id), kMax);
    EXPECT_EQ(Sql(GetParam().jewelsTypeSql), GetParam().jewelsType);
    std::vector<server::MailRecord> mails;
    ASSERT_EQ(store->ListMails(id, &mails), StoreStatus::Ok);
    EXPECT_EQ(mails.size(), 1u);  // the mail stays to claim later
}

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
    EXPECT_FALSE(banned.keyIssued);
    EXPECT_EQ(banned.account.loginKey, 22);
    EXPECT_EQ(banned.account.banReason, "cheating");
}

TEST_P(StoreTest, ConcurrentPurchasesOfOneItemChargeOnce) {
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
    EXPECT_EQ(Jewels(*store, id), 700);
    std::vector<int> items;
    ASSERT_EQ(store->GetOwnedItems(id, &items), StoreStatus::Ok);
    EXPECT_EQ(items, std::vector<int>{10});
}

TEST_P(StoreTest, ConcurrentPurchasesNeverOverdraw) {
    // Enough jewels for one of the ten different items.
    const long long id = NewAccount(*Open(), "buyer", 500);
    std::atomic<int> bought{0}, poor{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&, t] {
            auto store = Open();
            long long jewels = 0;
            const auto outcome = store->BuyItem(id, 100 + t, 300, 1000, &jewels);
            if (outcome == server::BuyOutcome::Bought) ++bought;
            if (outcome == server::BuyOutcome::NotEnoughJewels) ++poor;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought.load(), 1);
    EXPECT_EQ(poor.load(), 9);
    auto store = Open();
    EXPECT_EQ(Jewels(*store, id), 200);
    std::vector<int> items;
    ASSERT_EQ(store->GetOwnedItems(id, &items), StoreStatus::Ok);
    EXPECT_EQ(items.size(), 1u);  // a refused purchase leaves no ownership behind
}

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
            if (own->CollectMails(id, {reward, plain, foreign, reward}, server::kDefaultMaxJewels, &collected,
                                  &jewels) == StoreStatus::Ok &&
                collected == std::vector<long long>{reward}) {
                ++paid;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(paid.load(), 1);
    EXPECT_EQ(Jewels(*store, id), 40);
    EXPECT_EQ(Jewels(*store, other), 0);
    std::vector<server::MailRecord> left;
    ASSERT_EQ(store->ListMails(id, &left), StoreStatus::Ok);
    ASSERT_EQ(left.size(), 1u);  // the plain mail stays
    EXPECT_EQ(left[0].id, plain);
}

TEST_P(StoreTest, VideoRewardsKeepToTheDailyNumberAndTheInterval) {
    auto store = Open();
    const long long id = NewAccount(*store, "viewer", 0);
    server::VideoRewardInput input{30, 2, 20, 86400 * 100};
    long long jewels = 0;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);
    EXPECT_EQ(jewels, 30);
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Refused);  // replayed at once
    input.now += 20;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);
    input.now += 100;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Refused);  // two a day
    input.now = 86400 * 101;
    EXPECT_EQ(store->PayVideoReward(id, input, &jewels), StoreStatus::Ok);  // a new day
    EXPECT_EQ(Jewels(*store, id), 90);
    EXPECT_EQ(store->PayVideoReward(424242, input, &jewels), StoreStatus::NotFound);
}

TEST_P(StoreTest, CostumesContestAndFriendCodes) {
    auto store = Open();
    const long long id = NewAccount(*store, "dresser", 0, 11111111);
    const long long friendId = NewAccount(*store, "friend", 0, 22222222);
    long long first = 0, second = 0, third = 0;
    EXPECT_EQ(store->SaveCostume(id, "0,-1", 2, 1, &first), StoreStatus::Ok);
    EXPECT_EQ(store->SaveCostume(id, "0,10", 2, 1, &second), StoreStatus::Ok);
    EXPECT_EQ(store->SaveCostume(id, "0,11", 2, 1, &third), StoreStatus::Refused);
    EXPECT_EQ(store->DeleteCostume(friendId, first), StoreStatus::NotFound);  // not the friend's
    EXPECT_EQ(store->DeleteCostume(id, first), StoreStatus::Ok);
    EXPECT_EQ(store->DeleteCostume(id, first), StoreStatus::NotFound);
    std::vector<server::CostumeRecord> costumes;
    ASSERT_EQ(store->ListCostumes(id, &costumes), StoreStatus::Ok);
    ASSERT_EQ(costumes.size(), 1u);
    EXPECT_EQ(costumes[0].costume, "0,10");

    long long entry = 0;
    EXPECT_EQ(store->EnterContest(id, "0", 100, 200, &entry), StoreStatus::Ok);
    EXPECT_EQ(store->EnterContest(id, "0", 199, 299, &entry), StoreStatus::Refused);
    EXPECT_EQ(store->EnterContest(id, "0", 200, 300, &entry), StoreStatus::Ok);  // the lock ends exactly now

    server::FriendCodeInput input;
    input.friendMail = {"", "", "RecomReward", "", 0, 100, 5};
    input.userMail = {"", "", "RecomFriend", "", 0, 50, 5};
    input.code = 11111111;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::OwnCode);
    input.code = 33333333;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::NoSuchCode);
    input.code = 22222222;
    EXPECT_EQ(store->EnterFriendCode(id, input), server::FriendCodeOutcome::Accepted);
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

TEST_P(StoreTest, TamperingReportsLeadToAHackBanThatUnbanLifts) {
    auto store = Open();
    const long long id = NewAccount(*store, "cheat", 0);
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

}  // namespace
