// Two server processes sharing one PostgreSQL database, each reached over real
// HTTP as a load balancer would spread the players: what one process charges,
// pays or acknowledges holds for the other, and one dying loses nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "server/store/OpenStore.h"
#include "tests/server/game/GameFixture.h"
#include "tests/server/support/TestServer.h"

namespace {

using servertest::TestClient;
using servertest::TestServer;
using ::testing::IsSubsetOf;

constexpr long long kStartingJewels = 100000;
constexpr int kFirstCheapItem = 100;  // items 100.. cost one jewel each
constexpr int kCheapItems = 300;
constexpr int kNewAccountsPerHour = 4;

class TwoServers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string skip;
        m_Database = gametest::NewPostgresDatabase(&skip);
        if (m_Database.empty()) GTEST_SKIP() << skip;
        gametest::WriteFixtureTables(m_Tables.Path());
        {
            std::ofstream items(m_Tables.Path() + "/client/GameTable/ITM6", std::ios::binary | std::ios::app);
            for (int i = kFirstCheapItem; i < kFirstCheapItem + kCheapItems; ++i)
                items << i << "|2|cheap|i|r|1|1|1|1|1|0|0\r\n";
        }
        for (auto& server : m_Servers) {
            servertest::TestServerOptions options;
            options.gameTables = m_Tables.Path() + "/client/GameTable";
            options.database = m_Database;
            options.cipherKey = std::string(32, 'q');  // one key for both, as behind one address
            options.ioThreads = 2;
            options.economyJson = "\"starting_jewels\":" + std::to_string(kStartingJewels);
            options.extraJson =
                "\"new_accounts_per_address_per_hour\":" + std::to_string(kNewAccountsPerHour) +
                ",\"metrics_listen\":\"127.0.0.1:0\"";
            server = std::make_unique<TestServer>(options);
            ASSERT_TRUE(server->Start()) << server->Error() << server->Log();
        }
        m_Store = server::OpenStore(m_Database, &skip);
        ASSERT_NE(m_Store, nullptr) << skip;
    }

    // A client of server `which`, signed in as `owner`.
    TestClient ClientOf(int which, const TestClient& owner) {
        TestClient client = m_Servers[which]->Client();
        client.SetLogin(owner.UserId(), owner.LoginKey());
        return client;
    }

    TestClient SignIn(const std::string& device) {
        TestClient client = m_Servers[0]->Client();
        const auto answer = client.Login(device, "NoName" + device.substr(0, 4));
        EXPECT_TRUE(answer && answer->result == "1") << client.LastError();
        return client;
    }

    long long Jewels(const TestClient& client) {
        server::AccountRecord account;
        EXPECT_EQ(m_Store->GetAccount(std::stoll(client.UserId()), &account), server::StoreStatus::Ok);
        return account.jewels;
    }

    // The value of one series of server `which`'s metrics, or "" when it is missing.
    std::string Metric(int which, const std::string& name) {
        std::string address;
        for (int i = 0; i < 200 && address.empty(); ++i) {
            std::ifstream in(m_Servers[which]->Folder() + "/stdout.log");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("metrics on ", 0) == 0) address = line.substr(11);
            if (address.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        TestClient http("http://" + address + "/", std::string(32, 'q'));
        std::istringstream lines(http.Request("GET", "http://" + address + "/metrics").body);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
        return "";
    }

    gametest::TempFolder m_Tables;
    std::string m_Database;
    std::array<std::unique_ptr<TestServer>, 2> m_Servers;
    std::unique_ptr<server::Store> m_Store;
};

TEST_F(TwoServers, FiftyConcurrentPurchasesOfOneItemSpreadOverBothChargeOnce) {
    TestClient owner = SignIn("buyer-device");
    std::atomic<int> bought{0}, owned{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&, t] {
            TestClient client = ClientOf(t % 2, owner);
            for (int i = 0; i < 5; ++i) {
                const auto answer =
                    client.Send("buyitem", {{"UserID", owner.UserId()}, {"BuyItemIndex", "10"}});
                if (answer && answer->result == "1")
                    ++bought;
                else if (answer && answer->result == "2")
                    ++owned;
                else
                    ++other;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought.load(), 1);
    EXPECT_EQ(owned.load(), 49);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(Jewels(owner), kStartingJewels - 300);
}

TEST_F(TwoServers, AMailClaimedAtBothAtOncePaysOnce) {
    TestClient owner = SignIn("mail-device");
    const long long id = std::stoll(owner.UserId());
    const long long before = Jewels(owner);
    std::vector<long long> mails(5);
    for (long long& mail : mails) {
        ASSERT_EQ(
            m_Store->SendMail(id, server::MailInput{"team", "you", "ContestReward", "", 0, 10, 1}, &mail),
            server::StoreStatus::Ok);
    }
    std::atomic<int> failed{0};
    for (long long mail : mails) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t] {
                TestClient client = ClientOf(t % 2, owner);
                const auto answer =
                    client.Send("getmailboxreward",
                                {{"UserID", owner.UserId()}, {"MailUniqueIndexArray", std::to_string(mail)}});
                if (!answer || answer->result != "1") ++failed;
            });
        }
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(Jewels(owner), before + 50);
    std::vector<server::MailRecord> left;
    ASSERT_EQ(m_Store->ListMails(id, &left), server::StoreStatus::Ok);
    for (const auto& mail : left)
        EXPECT_NE(mail.kind, "ContestReward") << "mail " << mail.id << " left unclaimed";
}

TEST_F(TwoServers, APlayerOnOneSeesAPlayerOnTheOtherInTheTown) {
    TestClient anna = SignIn("town-anna");
    TestClient bora = SignIn("town-bora");
    auto report = [](TestClient& client, const std::string& x) {
        return client.Send("reportmypos", {{"UserID", client.UserId()},
                                           {"id", "0"},
                                           {"LastChatMessage", "hello from " + x},
                                           {"PosX", x},
                                           {"PosY", "-200"},
                                           {"CostumeIndex", "0,-1,-1,10"},
                                           {"StageType", "0"}});
    };
    // Each as served by its own process.
    TestClient annaAtFirst = ClientOf(0, anna);
    TestClient boraAtSecond = ClientOf(1, bora);
    auto names = [](const std::optional<protocol::AnswerLine>& answer) {
        std::vector<std::string> found;
        if (!answer || answer->result != "1") return found;
        for (std::string_view record : protocol::SplitRecords(answer->payload)) {
            const auto fields = protocol::SplitFields(record);
            if (fields.size() > 5) found.push_back(std::string(fields[1]) + ": " + std::string(fields[5]));
        }
        return found;
    };
    ASSERT_THAT(names(report(annaAtFirst, "120")), ::testing::ElementsAre("NoNametown: hello from 120"));
    EXPECT_THAT(names(report(boraAtSecond, "140")),
                ::testing::ElementsAre("NoNametown: hello from 140", "NoNametown: hello from 120"));
    EXPECT_THAT(names(report(annaAtFirst, "125")),
                ::testing::ElementsAre("NoNametown: hello from 125", "NoNametown: hello from 140"));
    // Each process counts the whole town, not only its own players.
    EXPECT_EQ(Metric(0, "stylist_players_in_town"), "2");
    EXPECT_EQ(Metric(1, "stylist_players_in_town"), "2");
}

TEST_F(TwoServers, NewAccountsFromOneAddressKeepToOneAllowanceOverBoth) {
    std::atomic<int> made{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&, t] {
            TestClient client = m_Servers[t % 2]->Client();
            client.SetSourceAddress("127.0.0.5");
            const auto answer = client.Login("fresh-" + std::to_string(t), "NoNamefres");
            if (answer && answer->result == "1")
                ++made;
            else if (answer && answer->command == "error")
                ++refused;
            else
                ++other;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(made.load(), kNewAccountsPerHour);
    EXPECT_EQ(refused.load(), 10 - kNewAccountsPerHour);
    EXPECT_EQ(other.load(), 0);
}

TEST_F(TwoServers, TheHealthCheckFollowsTheDatabase) {
    std::string skip;
    servertest::PgCluster& cluster = gametest::SharedPgCluster(&skip);
    auto health = [this](int which) {
        TestClient client = m_Servers[which]->Client();
        const std::string url = "http://127.0.0.1:" + std::to_string(m_Servers[which]->Port()) + "/healthz";
        return client.Request("GET", url).status;
    };
    EXPECT_EQ(health(0), 200);
    EXPECT_EQ(health(1), 200);
    ASSERT_TRUE(cluster.Pause()) << cluster.Error();
    EXPECT_EQ(health(0), 503);
    EXPECT_EQ(health(1), 503);
    ASSERT_TRUE(cluster.Resume()) << cluster.Error();
    // Each process connects again by itself.
    EXPECT_EQ(health(0), 200);
    EXPECT_EQ(health(1), 200);
}

TEST_F(TwoServers, OneKilledUnderLoadTheOtherServesAndNothingAcknowledgedIsLost) {
    TestClient owner = SignIn("load-device");
    std::mutex mutex;
    std::set<int> acknowledged;
    std::atomic<int> served{0}, failedOnSurvivor{0};
    std::atomic<bool> killed{false};
    constexpr int kThreads = 6;
    constexpr int kPerThread = kCheapItems / kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::array<TestClient, 2> clients = {ClientOf(0, owner), ClientOf(1, owner)};
            for (int i = 0; i < kPerThread; ++i) {
                const int item = kFirstCheapItem + t * kPerThread + i;
                // Alternate; once the first is gone, a failed request goes to the other, as a
                // load balancer retries it.
                for (int which : {i % 2, 1 - i % 2}) {
                    const auto answer = clients[which].Send(
                        "buyitem", {{"UserID", owner.UserId()}, {"BuyItemIndex", std::to_string(item)}});
                    if (answer && (answer->result == "1" || answer->result == "2")) {
                        std::lock_guard<std::mutex> lock(mutex);
                        acknowledged.insert(item);
                        ++served;
                        break;
                    }
                    if (which == 1) ++failedOnSurvivor;
                    if (which == 0 && !killed) ++failedOnSurvivor;  // nothing may fail before the kill
                }
            }
        });
    }
    while (served < kCheapItems / 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    killed = true;
    m_Servers[0]->Kill();
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(failedOnSurvivor.load(), 0);
    EXPECT_EQ(acknowledged.size(), static_cast<std::size_t>(kCheapItems))
        << "every purchase was answered by one";
    std::vector<int> items;
    ASSERT_EQ(m_Store->GetOwnedItems(std::stoll(owner.UserId()), &items), server::StoreStatus::Ok);
    std::set<int> cheapOwned;
    for (int item : items)
        if (item >= kFirstCheapItem && item < kFirstCheapItem + kCheapItems) cheapOwned.insert(item);
    EXPECT_THAT(acknowledged, IsSubsetOf(cheapOwned));
    // One jewel for each item owned: nothing charged twice or without the item.
    EXPECT_EQ(Jewels(owner), kStartingJewels - static_cast<long long>(cheapOwned.size()));
    // The survivor still answers.
    TestClient after = ClientOf(1, owner);
    const auto answer = after.Send("buyitem", {{"UserID", owner.UserId()}, {"BuyItemIndex", "11"}});
    ASSERT_TRUE(answer) << after.LastError();
    EXPECT_EQ(answer->result, "1");
}

}  // namespace
