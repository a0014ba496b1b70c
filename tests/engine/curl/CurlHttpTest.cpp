/*
 * Exercises CurlHttp over real sockets: PostForm starts a request and returns a handle, repeated
 * Update calls move the transfer along, and Poll reports Pending until it can hand over the
 * outcome. Drive packs that loop so that a test can wait for one handle. The peer is a
 * LoopbackServer, which answers with a fixed status and body, or stays silent for the timeout,
 * cancel and teardown cases. Even a 500 reply ends as Done; Failed is kept for requests that got
 * no reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "engine/backends/curl/CurlHttp.h"

namespace {

using ::testing::HasSubstr;

using engine::CurlHttp;
using engine::HttpResult;
using stylist_test::LoopbackServer;

// Runs frames (Update, then a short nap) until the request ends or `seconds` pass.
HttpResult Drive(CurlHttp& http, engine::HttpHandle handle, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        http.Update();
        HttpResult result = http.Poll(handle);
        if (result.state != HttpResult::State::Pending) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running out of time hands back a default HttpResult, whose state is Pending; the request
    // itself is untouched and can still be driven or cancelled.
    return {};
}

TEST(CurlHttp, PostsOneFormFieldPercentEncodedAndReturnsTheBody) {
    LoopbackServer server(200, "login?1&abc`def&");
    CurlHttp http;
    // Base64's '+', '/' and '=' and a UTF-8 byte must all reach the server encoded.
    const auto handle = http.PostForm(server.Url(), "data", "a+b/c= \xEA\xB0\x80", 5.0);
    const HttpResult result = Drive(http, handle);
    ASSERT_EQ(result.state, HttpResult::State::Done) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "login?1&abc`def&");

    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].head.rfind("POST /api HTTP/1.1\r\n", 0), 0u) << seen[0].head;
    EXPECT_THAT(seen[0].head, HasSubstr("Content-Type: application/x-www-form-urlencoded"));
    // '+' becomes %2B, '/' %2F, '=' %3D, the space %20 rather than '+', and the bytes EA B0 80 one
    // escape each; only the '=' between name and value stays bare.
    EXPECT_EQ(seen[0].body, "data=a%2Bb%2Fc%3D%20%EA%B0%80");
    // Finished requests are forgotten once polled.
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(CurlHttp, AnErrorStatusStillHandsBackTheBody) {
    LoopbackServer server(500, "oops");
    CurlHttp http;
    const HttpResult result = Drive(http, http.PostForm(server.Url(), "data", "x", 5.0));
    EXPECT_EQ(result.state, HttpResult::State::Done);
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(result.body, "oops");
}

TEST(CurlHttp, TransportFailuresEndFailedWithAReason) {
    CurlHttp http;
    std::string refusedUrl;
    {
        LoopbackServer closed(200, "");
        // Taken while the server lives, since the system picked its port.
        refusedUrl = closed.Url();
    }  // nothing listens on that port any more
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"connection refused", refusedUrl},
        {"not a web URL", "file:///etc/passwd"},
        {"no scheme", "127.0.0.1/api"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const HttpResult result = Drive(http, http.PostForm(c.url, "data", "x", 5.0));
        EXPECT_EQ(result.state, HttpResult::State::Failed) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
}

TEST(CurlHttp, TimeoutEndsAnUnansweredRequest) {
    LoopbackServer silent(200, "", /*answer=*/false);
    CurlHttp http;
    const auto started = std::chrono::steady_clock::now();
    // The request's own limit is 0.3 s while Drive waits up to 10 s, so Failed must come from the
    // client; had Drive run out, the state would be Pending.
    const HttpResult result = Drive(http, http.PostForm(silent.Url(), "data", "x", 0.3), 10.0);
    EXPECT_EQ(result.state, HttpResult::State::Failed);
    EXPECT_FALSE(result.error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(CurlHttp, NoTimeoutKeepsWaitingAndCancelForgetsTheRequest) {
    LoopbackServer silent(200, "", /*answer=*/false);
    CurlHttp http;
    // A timeout of 0 means no limit.
    const auto handle = http.PostForm(silent.Url(), "data", "x", 0.0);
    EXPECT_EQ(Drive(http, handle, 0.5).state, HttpResult::State::Pending);
    http.Cancel(handle);
    EXPECT_EQ(http.PendingCount(), 0u);
    // A forgotten handle polls as Failed, not Pending, so a loop like Drive ends instead of
    // waiting for it.
    EXPECT_EQ(http.Poll(handle).state, HttpResult::State::Failed);
    http.Cancel(handle);  // twice is harmless
}

TEST(CurlHttp, SeveralRequestsInFlightEachGetTheirAnswer) {
    LoopbackServer a(200, "first");
    LoopbackServer b(404, "second");
    CurlHttp http;
    const auto ha = http.PostForm(a.Url(), "data", "1", 5.0);
    const auto hb = http.PostForm(b.Url(), "data", "2", 5.0);
    EXPECT_NE(ha, hb);
    // Update serves the whole client, so the first request may finish while only the second is
    // polled; its result must be kept until its own Poll.
    const HttpResult rb = Drive(http, hb);
    const HttpResult ra = Drive(http, ha);
    EXPECT_EQ(ra.body, "first");
    EXPECT_EQ(rb.body, "second");
    EXPECT_EQ(rb.status, 404);
}

TEST(CurlHttp, DestroyingTheClientWithTransfersInFlightIsSafe) {
    LoopbackServer silent(200, "", /*answer=*/false);
    auto http = std::make_unique<CurlHttp>();
    http->PostForm(silent.Url(), "data", "x", 0.0);
    for (int i = 0; i < 20; ++i) http->Update();
    http.reset();
}

}  // namespace
