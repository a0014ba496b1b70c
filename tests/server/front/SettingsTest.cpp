/*
 * Writes small JSON settings files into the temporary directory, has server::LoadServerSettings
 * read them back, and checks either the loaded fields or the error message. A SettingsFile puts
 * the text on disk before the load and takes it away again at the end of its scope. The good files
 * cover keys that are given, values brought into a normal form, and defaults for what is left out.
 * The bad ones run through a table in which a row pairs a text with a piece of the message it must
 * produce.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/core/ServerSettings.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// 32 bytes, one of the three lengths the loader takes (16, 24 or 32). It holds no quote or
// backslash, so it can be spliced into JSON text without escaping.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

// Owns one settings file on disk for as long as the object lives. Keep the object in scope until
// the load is done, because the destructor deletes the file.
class SettingsFile {
  public:
    // The name joins a counter and the process id, such as stylist-settings-1-4711.json. The
    // counter keeps two files of one test apart, and the process id keeps test programs that run
    // side by side from overwriting each other.
    explicit SettingsFile(const std::string& text) {
        m_Path = std::filesystem::temp_directory_path() / ("stylist-settings-" + std::to_string(++s_Count) +
                                                           "-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream still open here could leave the loader an empty or partial file.
        std::ofstream(m_Path) << text;
    }
    ~SettingsFile() { std::filesystem::remove(m_Path); }
    std::string Path() const { return m_Path.string(); }

  private:
    // Shared by all objects and raised before use, so the first file gets number 1. It is a plain
    // int: create these objects from one thread.
    static inline int s_Count = 0;
    std::filesystem::path m_Path;
};

TEST(ServerSettings, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
    // The raw literal stops right after the opening quote of the key's value, kKey is added, and
    // the next literal starts with the closing quote.
    SettingsFile file(
        R"({"listen":"127.0.0.1:0","path":"/game","cipher_key":")" + kKey +
        R"(","database":"sqlite:/tmp/x.sqlite","game_tables":"/t","max_body_bytes":4096,"io_threads":3,
        "economy":{"starting_jewels":7,"client_version":"2.5","vote_lock_seconds":60,"town_max_players":12}})");
    std::string error;
    auto s = server::LoadServerSettings(file.Path(), &error);
    // Stops the test on a failed load, since the lines below dereference the result.
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->listen, "127.0.0.1:0");
    EXPECT_EQ(s->path, "/game");
    EXPECT_EQ(s->cipherKey, kKey);
    EXPECT_EQ(s->database, "sqlite:/tmp/x.sqlite");
    EXPECT_EQ(s->gameTables, "/t");
    EXPECT_EQ(s->maxBodyBytes, 4096u);
    EXPECT_EQ(s->ioThreads, 3);
    EXPECT_EQ(s->economy.startingJewels, 7);
    EXPECT_EQ(s->economy.clientVersion, "2.5");
    EXPECT_EQ(s->economy.voteLockSeconds, 60);
    EXPECT_EQ(s->economy.townMaxPlayers, 12);
    // The file does not set this key. Comparing with a fresh EconomySettings instead of a number
    // keeps the test valid when the default changes.
    EXPECT_EQ(s->economy.videoRewardJewels, server::EconomySettings{}.videoRewardJewels);
}

TEST(ServerSettings, ReadsTheLimitsAndTheTrustedProxiesInTheirNormalForm) {
    SettingsFile file(R"({"cipher_key":")" + kKey +
                      R"(","max_connections":500,"max_connections_per_address":20,
        "header_timeout_seconds":3,"trusted_proxies":["10.0.0.1","::ffff:10.0.0.2","2001:DB8::1"],
        "new_accounts_per_address_per_hour":4,"friend_code_rewards_per_day":6,
        "key_failures_before_delay":7,"key_failure_delay_seconds":2,
        "reuse_port":true,"metrics_listen":"127.0.0.1:9100"})");
    std::string error;
    auto s = server::LoadServerSettings(file.Path(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->maxConnections, 500);
    EXPECT_EQ(s->maxConnectionsPerAddress, 20);
    EXPECT_EQ(s->headerTimeoutSeconds, 3);
    EXPECT_THAT(s->trustedProxies, ::testing::ElementsAre("10.0.0.1", "10.0.0.2", "2001:db8::1"));
    EXPECT_EQ(s->rates.newAccountsPerAddressPerHour, 4);
    EXPECT_EQ(s->rates.friendCodeRewardsPerDay, 6);
    EXPECT_EQ(s->rates.keyFailuresBeforeDelay, 7);
    EXPECT_EQ(s->rates.keyFailureDelaySeconds, 2);
    EXPECT_TRUE(s->reusePort);
    EXPECT_EQ(s->metricsListen, "127.0.0.1:9100");

    // A second file with nothing but the key shows what the same settings are when left out.
    SettingsFile plain(R"({"cipher_key":")" + kKey + R"("})");
    auto d = server::LoadServerSettings(plain.Path(), &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->maxConnections, 0) << "sized at start";
    EXPECT_EQ(d->headerTimeoutSeconds, 10);
    EXPECT_THAT(d->trustedProxies, ::testing::IsEmpty());
    EXPECT_EQ(d->rates.keyFailuresBeforeDelay, 5);
    EXPECT_FALSE(d->reusePort);
    EXPECT_EQ(d->metricsListen, "") << "no metrics listener unless asked for";
}

TEST(ServerSettings, OnlyTheKeyIsRequired) {
    SettingsFile file(R"({"cipher_key":"0123456789abcdef"})");
    std::string error;
    auto s = server::LoadServerSettings(file.Path(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->listen, "127.0.0.1:8461");
    EXPECT_EQ(s->path, "/api");
    EXPECT_EQ(s->maxBodyBytes, 16384u);
    // rfind with start position 0 can match at the very beginning or not at all, so a result of 0
    // means "starts with sqlite:".
    EXPECT_EQ(s->database.rfind("sqlite:", 0), 0u);
    EXPECT_THAT(s->database, HasSubstr("server.sqlite"));
}

// One row of the table: a settings text that must be refused. The name goes into the failure
// output, to tell which row broke.
struct BadCase {
    const char* name;
    std::string text;
    std::string expected;  // a piece of the message
};

TEST(ServerSettings, RefusesBadFilesWithAMessageNamingTheProblem) {
    // The complete key member with its closing quote, so that a row can write "{" + key + more.
    // Those rows then fail for the problem they add and not for a missing key.
    const std::string key = R"("cipher_key":")" + kKey + R"(")";
    // The rows hold one problem each. "short-secret-key" has a valid length of 16 bytes and fails
    // on the stray x after it, while "20-byte-secret-value" is sound JSON with a wrong length.
    // Port 70000 lies above the largest TCP port, 65535.
    const BadCase cases[] = {
        {"unknown key", "{" + key + R"(,"listen_port":1})", "unknown key \"listen_port\""},
        {"unknown economy key", "{" + key + R"(,"economy":{"free_jewels":1}})",
         "unknown key \"economy.free_jewels\""},
        {"no key", R"({"listen":"127.0.0.1:0"})", "\"cipher_key\" is required"},
        {"broken JSON", R"({"cipher_key":"short-secret-key"x})", "not valid JSON"},
        {"key of 20 bytes", R"({"cipher_key":"20-byte-secret-value"})", "16, 24 or 32 bytes"},
        {"key not a text", R"({"cipher_key":12})", "must be a text"},
        {"number as text", "{" + key + R"(,"max_body_bytes":"4096"})",
         "\"max_body_bytes\" must be a whole number"},
        {"number out of range", "{" + key + R"(,"economy":{"starting_jewels":-5}})",
         "economy.starting_jewels"},
        {"town list out of range", "{" + key + R"(,"economy":{"town_max_players":5000}})",
         "economy.town_max_players"},
        {"listen without port", "{" + key + R"(,"listen":"127.0.0.1"})", "\"listen\""},
        {"port too large", "{" + key + R"(,"listen":"127.0.0.1:70000"})", "\"listen\""},
        {"path without slash", "{" + key + R"(,"path":"api"})", "\"path\""},
        {"version not a number", "{" + key + R"(,"economy":{"client_version":"v1.2"}})",
         "economy.client_version"},
        {"version with two points", "{" + key + R"(,"economy":{"client_version":"1.2.3"}})",
         "economy.client_version"},
        {"version empty", "{" + key + R"(,"economy":{"client_version":""}})", "economy.client_version"},
        {"economy not an object", "{" + key + R"(,"economy":3})", "\"economy\" must be an object"},
        {"key twice", "{" + key + R"(,"path":"/a","path":"/b"})", "appears twice"},
        {"proxy not an address", "{" + key + R"(,"trusted_proxies":["proxy.example"]})",
         "\"trusted_proxies\" must be a list of IP addresses"},
        {"proxies not a list", "{" + key + R"(,"trusted_proxies":"10.0.0.1"})", "\"trusted_proxies\""},
        {"no header timeout", "{" + key + R"(,"header_timeout_seconds":0})", "\"header_timeout_seconds\""},
        {"reuse_port not true or false", "{" + key + R"(,"reuse_port":1})",
         "\"reuse_port\" must be true or false"},
        {"metrics address without a port", "{" + key + R"(,"metrics_listen":"127.0.0.1"})",
         "\"metrics_listen\""},
        {"not an object", R"(["cipher_key"])", "one JSON object"},
        {"not JSON", "cipher_key = x", "not valid JSON"},
    };
    for (const BadCase& c : cases) {
        SettingsFile file(c.text);
        // Fresh for each row, so a message left from the row before cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(server::LoadServerSettings(file.Path(), &error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.expected)) << c.name;
        EXPECT_THAT(error, HasSubstr(file.Path())) << c.name << ": the message names the file";
        // The keys of the broken JSON row and of the 20-byte row contain the word "secret", so a
        // message that quoted the key or the source text would fail here. A new row that is to
        // test this needs the word in its key as well.
        EXPECT_THAT(error, Not(HasSubstr("secret"))) << c.name << ": the key stays out";
    }
}

TEST(ServerSettings, AMissingFileIsAnError) {
    std::string error;
    // The error for a file that cannot be opened differs from the one for bad content, "not valid
    // JSON".
    EXPECT_FALSE(server::LoadServerSettings("/nonexistent/settings.json", &error));
    EXPECT_THAT(error, HasSubstr("cannot be read"));
}

}  // namespace
