// Connections held, dribbled or piled up from one address while a good
// client from another keeps being served.

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "protocol/FormEncoding.h"
#include "tests/server/abuse/AbuseFixture.h"
#include "tests/server/front/RawConnection.h"

namespace abusetest {
namespace {

using namespace std::chrono_literals;
using servertest::RawConnection;
using ::testing::HasSubstr;
using ::testing::Le;
using ::testing::StartsWith;

// Requests on the good client's connection that were answered as asked.
int ServedOf(TestClient& client, int requests) {
    int served = 0;
    for (int i = 0; i < requests; ++i) {
        // A missing answer is only left uncounted, so a dropped connection gives a lower total and
        // the loop still makes all its requests. The command is compared as well because a refusal
        // can come back under the command "error".
        const auto answer = client.Send("getcharinfo", {{"UserID", client.UserId()}});
        if (answer && answer->command == "getcharinfo" && answer->result == "1") ++served;
    }
    return served;
}

// The good client is tried on a connection opened before the flood and on one opened after it,
// since a server out of room could keep serving the first while turning away the second.
TEST_F(AbuseTest, IdleConnectionsFromOneAddressAtTheCommonFileLimitLeaveOthersServed) {
    constexpr int kIdle = 1100;
    // The flood's sockets live in this process, so its own limit must cover all 1100 of them, with
    // 256 to spare for whatever else it has open.
    if (!RaiseOwnFileLimit(kIdle + 256)) GTEST_SKIP() << "the hard open-file limit is below " << kIdle + 256;
    servertest::TestServerOptions options;
    options.openFileLimit = 1024;  // the program cannot raise it
    StartServer(options);
    std::smatch caps;
    const std::string log = m_Server->Log();
    // The caps are read from what the server logs at start, so the count of kept connections is
    // compared with the announced figure and not a copy of it here. The second group is the
    // per-address cap; without a match there would be nothing for stol to parse.
    ASSERT_TRUE(std::regex_search(log, caps,
                                  std::regex(R"(at most (\d+) connections \((\d+) per address\) for 1024)")))
        << log;
    const long perAddress = std::stol(caps[2]);

    // Signed in before the flood, on a connection of its own that stays open.
    TestClient good = ClientFrom("127.0.0.3");
    ASSERT_THAT(Line(good.Login("good-device", "NoNamegood"), good), StartsWith("login?1&"));

    const auto floodStart = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawConnection>(Address(), "127.0.0.2"));
        // Connecting must succeed even for connections over the cap: a refusal shows only
        // afterwards, as a close by the server, which PeerClosed detects below.
        ASSERT_TRUE(idle.back()->Connected()) << "connection " << i << ": " << idle.back()->Error();
    }
    const int served = ServedOf(good, 10);
    TestClient later = ClientFrom("127.0.0.3");
    // Takes over the id and key of the earlier sign-in, so the new connection is tested without
    // another login.
    later.SetLogin(good.UserId(), good.LoginKey());
    const int servedLater = ServedOf(later, 10);

    std::this_thread::sleep_for(300ms);  // the refusals reach the connections
    long kept = 0;
    for (auto& connection : idle) kept += connection->PeerClosed(1) ? 0 : 1;
    // Measured from the start of the flood until the closes are counted, as log lines may appear
    // at any time in that span. With 1.4 seconds the bound below is 1 + 2 = 3 lines, the 2 making
    // up for the truncation and for a line at the very start.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
    const long refusalLines =
        CountLogLines("connection refused from 127.0.0.2") + CountLogLines("more connections over the caps");
    std::printf(
        "good requests served: %d of 10 on the open connection, %d of 10 on a new one; idle connections "
        "kept: %ld of %d (cap %ld per address); refusal log lines: %ld in %.1f s\n",
        served, servedLater, kept, kIdle, perAddress, refusalLines, seconds);

    EXPECT_EQ(served, 10);
    EXPECT_EQ(servedLater, 10);
    EXPECT_EQ(kept, perAddress) << "the rest is refused at once";
    EXPECT_THAT(refusalLines, Le(static_cast<long>(seconds) + 2)) << "at most one line a second";
    EXPECT_EQ(CountLogLines("accept failed"), 0);
}

TEST_F(AbuseTest, ARequestThatDoesNotArriveWholeInTimeEndsItsConnection) {
    servertest::TestServerOptions options;
    options.extraJson = "\"header_timeout_seconds\":1";
    StartServer(options);
    TestClient good = ClientFrom("127.0.0.3");
    ASSERT_THAT(Line(good.Login("good-device", "NoNamegood"), good), StartsWith("login?1&"));
    // The body is no valid request but still gets a 200 OK, which is enough here: only whether the
    // request arrives whole matters.
    const std::string request =
        RawConnection::Post("/api", "data=" + protocol::FormEncodeValue("not a request at all"));

    RawConnection silent(Address(), "127.0.0.2");
    RawConnection half(Address(), "127.0.0.2");
    ASSERT_TRUE(half.Send(request.substr(0, request.size() / 2)));
    RawConnection answered(Address(), "127.0.0.2");
    ASSERT_TRUE(answered.Send(request));
    ASSERT_THAT(answered.ReadResponse(), HasSubstr("200 OK"));
    // One byte at a time keeps no connection alive: the whole request is due in time.
    RawConnection dribbling(Address(), "127.0.0.2");
    // Eight bytes at 250 ms apart take 2 seconds, twice the timeout set above. The loop stops
    // early once a send fails on a connection the server has closed.
    for (int i = 0; i < 8 && dribbling.Send(request.substr(i, 1)); ++i) std::this_thread::sleep_for(250ms);

    EXPECT_TRUE(silent.PeerClosed(5000));
    EXPECT_TRUE(half.PeerClosed(5000));
    EXPECT_TRUE(dribbling.PeerClosed(5000));
    // Idle after a whole request, a kept-alive connection is not cut off.
    ASSERT_TRUE(answered.Send(request));
    EXPECT_THAT(answered.ReadResponse(), HasSubstr("200 OK"));
    EXPECT_EQ(ServedOf(good, 3), 3);
}

TEST_F(AbuseTest, AcceptFailuresWaitAndTheServerComesBackWhenDescriptorsFree) {
    servertest::TestServerOptions options;
    options.openFileLimit = 64;
    // Both caps lie far above the 64 descriptors, so accepting runs out of descriptors before a
    // cap can refuse anyone.
    options.extraJson =
        "\"max_connections\":1000,\"max_connections_per_address\":1000";  // past the file limit
    StartServer(options);
    TestClient good = ClientFrom("127.0.0.3");
    ASSERT_THAT(Line(good.Login("good-device", "NoNamegood"), good), StartsWith("login?1&"));

    // Held through a pointer so that one reset closes all 100 connections at a chosen moment,
    // while the test goes on.
    auto pile = std::make_unique<std::vector<std::unique_ptr<RawConnection>>>();
    for (int i = 0; i < 100; ++i) pile->push_back(std::make_unique<RawConnection>(Address(), "127.0.0.2"));
    std::this_thread::sleep_for(2s);
    const long failureLines = CountLogLines("accept failed");
    EXPECT_GE(failureLines, 1) << m_Server->Log();
    // Over the 2 second wait, lines at about 0, 1 and 2 seconds make three; the fourth is slack
    // for timing.
    EXPECT_THAT(failureLines, Le(4)) << "one line a second, with the retries waiting";
    EXPECT_EQ(ServedOf(good, 3), 3) << "its connection was accepted before";
    pile.reset();
    // The freed descriptors let the waiting connections and a new client in.
    TestClient later = ClientFrom("127.0.0.3");
    later.SetLogin(good.UserId(), good.LoginKey());
    EXPECT_EQ(ServedOf(later, 3), 3);
}

TEST_F(AbuseTest, AFileSizeLimitRefusesWritesButTheServerGoesOn) {
    servertest::TestServerOptions options;
    options.fileSizeLimit = 256 * 1024;
    // All the filler accounts come from one address, so the hourly allowance is lifted well above
    // the 2000 tries; otherwise the rate limit could end the loop before the file size does.
    options.extraJson = "\"new_accounts_per_address_per_hour\":100000";
    StartServer(options);
    TestClient good = ClientFrom("127.0.0.3");
    ASSERT_THAT(Line(good.Login("good-device", "NoNamegood"), good), StartsWith("login?1&"));

    // New accounts until the database can grow no further.
    TestClient filler = ClientFrom("127.0.0.2");
    std::string refused;
    int made = 0;
    // The count also rises on the refused try: if filler-0 to filler-4 get in and filler-5 is
    // refused, it ends at 6. A result above 1 thus means at least one account was made. If all
    // 2000 succeed, the refusal stays empty and the assertion after the loop fails.
    for (; made < 2000 && refused.empty(); ++made) {
        const std::string line = Line(filler.Login("filler-" + std::to_string(made), "NoNamefill"), filler);
        if (line.rfind("login?1&", 0) != 0) refused = line;
    }
    std::printf("the sign-in that would pass the file-size limit: number %d\n", made);
    ASSERT_THAT(refused, StartsWith("error?0&")) << "a write past the limit is a refused request";
    EXPECT_GT(made, 1);
    EXPECT_EQ(ServedOf(good, 3), 3) << "what needs no write still works";
    // A write past a process's file-size limit raises SIGXFSZ, which by default kills the process,
    // so an orderly stop shows that the server outlived the refused write.
    EXPECT_TRUE(m_Server->Stop()) << "the server ends cleanly on SIGTERM, not by a signal of the kernel";
}

}  // namespace
}  // namespace abusetest
