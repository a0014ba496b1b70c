// Rates held per client: throw-away accounts, friend-code rewards and login
// key guessing, each tried by an abuser beside a good client that goes on.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "tests/server/abuse/AbuseFixture.h"

namespace abusetest {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(AbuseTest, NewAccountsPerAddressAreCappedWhileOldOnesAndOtherAddressesSignIn) {
    servertest::TestServerOptions options;
    options.extraJson = "\"new_accounts_per_address_per_hour\":3";
    StartServer(options);
    TestClient abuser = ClientFrom("127.0.0.2");
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT(Line(abuser.Login("throwaway-" + std::to_string(i), "NoNamethro"), abuser),
                    StartsWith("login?1&"));
    }
    const long long accounts = Count("SELECT COUNT(*) FROM accounts");
    for (int i = 3; i < 50; ++i) {
        EXPECT_THAT(Line(abuser.Login("throwaway-" + std::to_string(i), "NoNamethro"), abuser),
                    StartsWith("error?0&지금은 새 계정을 만들 수 없습니다."))
            << "attempt " << i;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM accounts"), accounts) << "a refused sign-in adds no row";
    // An account made earlier signs in again from there; another address makes its own.
    EXPECT_THAT(Line(abuser.Login("throwaway-0", "NoNamethro"), abuser), StartsWith("login?1&"));
    TestClient good = ClientFrom("127.0.0.3");
    EXPECT_THAT(Line(good.Login("good-device", "NoNamegood"), good), StartsWith("login?1&"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM accounts"), accounts + 1);
}

TEST_F(AbuseTest, BehindATrustedProxyTheForwardedAddressCountsAndElsewhereItIsIgnored) {
    servertest::TestServerOptions options;
    options.extraJson = "\"new_accounts_per_address_per_hour\":2,\"trusted_proxies\":[\"127.0.0.4\"]";
    StartServer(options);
    int made = 0;
    auto signIn = [&](const std::string& source, const std::string& forwarded) {
        TestClient client = ClientFrom(source);
        if (!forwarded.empty()) client.SetHeaders({"X-Forwarded-For: " + forwarded});
        const std::string line = Line(client.Login("device-" + std::to_string(made++), "NoNamedevi"), client);
        return line.substr(0, line.find('&'));
    };
    // Through the proxy: the last address before it is the client, whatever the client wrote further left.
    EXPECT_EQ(signIn("127.0.0.4", "6.6.6.6, 10.0.0.1"), "login?1");
    EXPECT_EQ(signIn("127.0.0.4", "7.7.7.7, 10.0.0.1"), "login?1");
    EXPECT_EQ(signIn("127.0.0.4", "8.8.8.8,10.0.0.1"), "error?0");
    EXPECT_EQ(signIn("127.0.0.4", "10.0.0.2"), "login?1") << "another player behind the same proxy";
    // Anyone else's header is the client's own word and counts for nothing.
    EXPECT_EQ(signIn("127.0.0.5", "10.0.0.3"), "login?1");
    EXPECT_EQ(signIn("127.0.0.5", "10.0.0.4"), "login?1");
    EXPECT_EQ(signIn("127.0.0.5", "10.0.0.5"), "error?0");
    const std::string log = m_Server->Log();
    EXPECT_THAT(log, HasSubstr("from=10.0.0.1"));
    EXPECT_THAT(log, HasSubstr("from=10.0.0.2"));
    EXPECT_THAT(log, Not(HasSubstr("from=10.0.0.3")));
    EXPECT_THAT(log, Not(HasSubstr("from=6.6.6.6")));
}

TEST_F(AbuseTest, AFriendCodePaysItsOwnerOnlySoOftenADayAndNothingTwice) {
    servertest::TestServerOptions options;
    options.extraJson = "\"friend_code_rewards_per_day\":2";
    options.economyJson = "\"friend_code_reward_jewels\":100,\"friend_code_enter_jewels\":50";
    StartServer(options);
    TestClient owner = ClientFrom("127.0.0.3");
    const auto ownerLogin = owner.Login("owner-device", "NoNameowne");
    const std::string code = TestClient::FirstRecordFields(ownerLogin).at(2);
    TestClient other = ClientFrom("127.0.0.3");
    const std::string otherCode =
        TestClient::FirstRecordFields(other.Login("other-device", "NoNameothe")).at(2);

    std::vector<std::string> results;
    for (int i = 0; i < 5; ++i) {
        TestClient friendClient = ClientFrom("127.0.0.2");
        friendClient.Login("friend-" + std::to_string(i), "NoNamefrie");
        const auto answer =
            friendClient.Send("recomfriend", {{"UserID", friendClient.UserId()}, {"RecomCode", code}});
        results.push_back(answer ? answer->command + "?" + answer->result : "(none)");
        if (i == 4) {
            EXPECT_THAT(Line(answer, friendClient),
                        HasSubstr("This friend code cannot be used again today."));
            // Refused, the code stays unentered: no mail for the one who entered it either.
            const auto mails = friendClient.Send("getmaillist", {{"UserID", friendClient.UserId()}});
            ASSERT_TRUE(mails);
            EXPECT_THAT(mails->payload, Not(HasSubstr("RecomFriend")));
            // Another owner's code is not held back by this one's day.
            const auto another = friendClient.Send(
                "recomfriend", {{"UserID", friendClient.UserId()}, {"RecomCode", otherCode}});
            EXPECT_THAT(Line(another, friendClient), StartsWith("recomfriend?1&"));
        }
    }
    EXPECT_THAT(results,
                ::testing::ElementsAre("recomfriend?1", "recomfriend?1", "error?0", "error?0", "error?0"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM mails WHERE kind = 'RecomReward'"), 3)
        << "two for the owner, one for the other";
}

TEST_F(AbuseTest, WrongLoginKeysAreAnsweredLaterAndLaterWhileTheRightKeyPassesAtOnce) {
    servertest::TestServerOptions options;
    options.ioThreads = 1;  // a held answer must not hold the one thread
    options.extraJson = "\"key_failures_before_delay\":3,\"key_failure_delay_seconds\":1";
    StartServer(options);
    TestClient player = ClientFrom("127.0.0.3");
    ASSERT_THAT(Line(player.Login("player-device", "NoNameplay"), player), StartsWith("login?1&"));
    const std::string wrongKey = player.LoginKey() == "1" ? "2" : "1";

    TestClient guesser = ClientFrom("127.0.0.2");
    guesser.SetLogin(player.UserId(), wrongKey);
    auto guess = [&guesser, &player] {
        const auto start = std::chrono::steady_clock::now();
        const auto answer = guesser.Send("getcharinfo", {{"UserID", player.UserId()}});
        EXPECT_THAT(Line(answer, guesser), StartsWith("keyerror?0&"));
        return SecondsSince(start);
    };
    for (int i = 0; i < 3; ++i) guess();  // the allowance, answered as they come
    EXPECT_GE(guess(), 0.9) << "the first late answer waits the delay";
    // The next one waits twice as long; meanwhile the one thread serves everyone else.
    std::atomic<bool> guessAnswered{false};
    auto late = std::async(std::launch::async, [&] {
        const double waited = guess();
        guessAnswered = true;
        return waited;
    });
    std::this_thread::sleep_for(200ms);
    const auto served = player.Send("getcharinfo", {{"UserID", player.UserId()}});
    EXPECT_THAT(Line(served, player), StartsWith("getcharinfo?1&"));
    EXPECT_FALSE(guessAnswered) << "the right key was answered while the wrong one still waited";
    // The right key from the guesser's own address (a player behind the same router) passes too,
    // and a wrong key from elsewhere starts its own count.
    TestClient neighbour = ClientFrom("127.0.0.2");
    neighbour.SetLogin(player.UserId(), player.LoginKey());
    EXPECT_THAT(Line(neighbour.Send("getcharinfo", {{"UserID", player.UserId()}}), neighbour),
                StartsWith("getcharinfo?1&"));
    TestClient typo = ClientFrom("127.0.0.4");
    typo.SetLogin(player.UserId(), wrongKey);
    const auto typoStart = std::chrono::steady_clock::now();
    EXPECT_THAT(Line(typo.Send("getcharinfo", {{"UserID", player.UserId()}}), typo),
                StartsWith("keyerror?0&"));
    const double typoSeconds = SecondsSince(typoStart);
    EXPECT_FALSE(guessAnswered) << "answered before the guess held back";
    EXPECT_GE(late.get(), 1.9) << "the delay doubles while wrong keys go on";
    std::printf("a wrong key from a fresh address was answered in %.3f s\n", typoSeconds);
    EXPECT_EQ(CountLogLines("further wrong keys are answered late"), 1);
}

}  // namespace
}  // namespace abusetest
