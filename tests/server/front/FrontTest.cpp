// The HTTP front over real loopback HTTP, in process, with a small echo
// handler in place of the game so that only the front is under test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "protocol/Answer.h"
#include "protocol/Base64.h"
#include "protocol/FormEncoding.h"
#include "server/core/GenericError.h"
#include "server/http/HttpServer.h"
#include "server/http/RequestPipeline.h"
#include "tests/server/front/RawConnection.h"
#include "tests/server/support/TestClient.h"

namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Sends requests through HttpServer and checks what comes back on the wire, in the log and at
// shutdown. The fixture starts a server of its own for each of its tests, and the fixture's cipher
// and the test clients share this key, so a test can both build encrypted bodies and read the
// answers. TestClient speaks the whole protocol; RawConnection is used where a test must send half
// a request, hold a connection open or see it closed. The health test at the end builds its own
// server, because it needs a handler whose state it can switch.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";
constexpr std::size_t kMaxBody = 2048;
constexpr int kThreads = 2;

// "echo" answers with the fields it got; "throw" breaks the handler's promise.
class EchoHandler : public server::RequestHandler {
  public:
    // The 7 is the user number that the log test expects to see as user=7, whatever UserID the
    // client sent. Fields are written in the order they arrived, each as name`value&, so a test
    // can compare the payload literally.
    server::Answer Handle(const server::Request& request) override {
        if (request.select == "echo") {
            protocol::PayloadBuilder payload;
            for (const auto& [name, value] : request.fields) payload.Record({name, value});
            return server::Answer{"echo", "1", payload.Text(), 7};
        }
        if (request.select == "throw") throw std::runtime_error("handler failure");
        return server::GenericErrorAnswer();
    }
};

protocol::Cipher MakeCipher(const std::string& key) {
    std::string error;
    return *protocol::Cipher::Create(key, &error);
}

class Front : public ::testing::Test {
  protected:
    void SetUp() override {
        server::HttpServerOptions options;
        // Port 0 lets the system pick a free port, so the real address is known only after Start
        // and must be read from BoundAddress.
        options.listen = "127.0.0.1:0";
        options.maxBodyBytes = kMaxBody;
        options.ioThreads = kThreads;
        m_Server = std::make_unique<server::HttpServer>(options, m_Cipher,
                                                        [] { return std::make_unique<EchoHandler>(); });
        std::string error;
        ASSERT_TRUE(m_Server->Start(&error)) << error;
    }

    std::string Address() const { return m_Server->BoundAddress(); }
    std::string Url(const std::string& path = "/api") const { return "http://" + Address() + path; }
    servertest::TestClient Client() const { return servertest::TestClient(Url(), kKey); }
    std::string GenericError() const { return server::RequestPipeline::MakeGenericErrorBody(m_Cipher); }
    std::string Body(std::string_view json) const {
        // Base64 may contain '+', '/' and '=', and a bare '+' in a form means a blank, so the
        // encrypted text has to be form encoded before it is sent.
        return "data=" + protocol::FormEncodeValue(m_Cipher.EncryptToBase64(json));
    }

    // Doubles as the check that the server is still healthy after a bad request. A failed ASSERT
    // leaves only this helper, so the calling test goes on.
    static void ExpectEchoWorks(servertest::TestClient& client) {
        auto answer = client.Send("echo", {{"a", "b"}});
        ASSERT_TRUE(answer) << client.LastError();
        EXPECT_EQ(answer->command, "echo");
        EXPECT_EQ(answer->result, "1");
        EXPECT_THAT(answer->payload, HasSubstr("a`b&"));
    }

    protocol::Cipher m_Cipher = MakeCipher(kKey);
    std::unique_ptr<server::HttpServer> m_Server;
};

TEST_F(Front, AnswersARequestAsTheClientSendsIt) {
    auto client = Client();
    auto answer = client.Send("echo", {{"UserID", "12"}, {"NickName", "\xEA\xB0\x80 \"x\""}});
    ASSERT_TRUE(answer) << client.LastError();
    EXPECT_EQ(answer->command, "echo");
    EXPECT_EQ(answer->result, "1");
    // The last two fields are not in the test's call: the client adds them itself, with an empty
    // user and the key -1 as long as SetLogin has not been called.
    EXPECT_EQ(answer->payload,
              "select`echo&UserID`12&NickName`\xEA\xB0\x80 \"x\"&UserIDLoginKey`&LoginKey`-1&");
}

TEST_F(Front, EveryMalformedBodyGetsTheSameErrorBytesAndTheServerGoesOn) {
    // The text is exactly 16 bytes, so the padding falls in a second block, which the substr cuts
    // off. What is left decrypts to a last byte of 'x', which is 120 and cannot be a padding
    // length in a 16-byte block.
    const std::string plain16 = "0123456789abcdex";  // its first cipher block alone ends in 'x': bad padding
    const std::string firstBlock = m_Cipher.Encrypt(plain16).substr(0, 16);
    const std::string good = R"({"select":"echo"})";
    const std::string otherKey = MakeCipher("fedcba9876543210fedcba9876543210").EncryptToBase64(good);
    struct Case {
        const char* name;
        std::string body;
        std::string type = "application/x-www-form-urlencoded";
    };
    // The cases fail at different depths: size, content type, form, Base64, cipher, JSON, command
    // and handler. The first is 5 + 2049 = 2054 bytes against a limit of 2048.
    const Case cases[] = {
        {"too large", "data=" + std::string(kMaxBody + 1, 'A')},
        {"not a form", good, "application/json"},
        {"empty body", ""},
        {"no data field", "other=" + protocol::FormEncodeValue(m_Cipher.EncryptToBase64(good))},
        {"bad form escape", "data=%zz"},
        {"empty data", "data="},
        {"not Base64", "data=" + protocol::FormEncodeValue("not*base64!")},
        {"not whole blocks",
         "data=" + protocol::FormEncodeValue(protocol::Base64Encode(m_Cipher.Encrypt(good) + "x"))},
        {"bad padding", "data=" + protocol::FormEncodeValue(protocol::Base64Encode(firstBlock))},
        {"another key", "data=" + protocol::FormEncodeValue(otherKey)},
        {"not UTF-8", Body("{\"select\":\"echo\",\"a\":\"\xFF\"}")},
        {"JSON not an object", Body(R"(["select","echo"])")},
        {"nested object", Body(R"({"select":"echo","a":{"b":"c"}})")},
        {"number value", Body(R"({"select":"echo","UserID":12})")},
        {"no select", Body(R"({"UserID":"12"})")},
        {"unknown select", Body(R"({"select":"nosuchcommand"})")},
        {"handler failure", Body(R"({"select":"throw"})")},
        {"not JSON", Body("select=echo")},
    };
    const std::string expected = GenericError();
    // Deciphering the expected bytes first proves that they really hold error?0, so the loop below
    // cannot pass by comparing against a meaningless body.
    auto line = Client().Decipher(expected);
    ASSERT_TRUE(line);
    const server::Answer generic = server::GenericErrorAnswer();
    EXPECT_EQ(*line, "error?0&" + generic.payload);

    auto client = Client();
    for (const Case& c : cases) {
        const auto result = client.Post(c.body, c.type);
        ASSERT_TRUE(result.Ok()) << c.name << ": " << result.error;
        EXPECT_EQ(result.status, 200) << c.name;
        // Comparing the encrypted bytes, not just the text, shows that a client cannot tell from
        // the body which step refused it. It also relies on equal text encrypting to equal bytes.
        EXPECT_EQ(result.body, expected) << c.name;
        // Run after every case, so that a server left broken is blamed on the body that broke it.
        ExpectEchoWorks(client);
    }
}

TEST_F(Front, OtherPathsAndMethodsAreRefusedOverHttp) {
    auto client = Client();
    const std::string body = Body(R"({"select":"echo"})");
    EXPECT_EQ(client.Request("POST", Url("/other"), body, "application/x-www-form-urlencoded").status, 404);
    // A known path with the wrong method gives 405, an unknown path 404. The query string in the
    // last request plays no part in matching the path.
    EXPECT_EQ(client.Request("GET", Url()).status, 405);
    EXPECT_EQ(client.Request("PUT", Url(), body, "application/x-www-form-urlencoded").status, 405);
    EXPECT_EQ(client.Request("POST", Url("/api?x=1"), body, "application/x-www-form-urlencoded").status, 200);
    ExpectEchoWorks(client);
}

TEST_F(Front, KeepsTheConnectionAliveBetweenRequests) {
    auto client = Client();
    ExpectEchoWorks(client);
    // Counts the connections opened for the latest request alone: 1 for the first, then 0 while
    // the same one is reused.
    EXPECT_EQ(client.LastNewConnections(), 1);
    for (int i = 0; i < 5; ++i) {
        ExpectEchoWorks(client);
        EXPECT_EQ(client.LastNewConnections(), 0) << "request " << i;
    }
}

TEST_F(Front, ANewClientIsAnsweredWhileManyConnectionsAreHeldOpen) {
    const std::string request = servertest::RawConnection::Post("/api", Body(R"({"select":"echo"})"));
    std::vector<std::unique_ptr<servertest::RawConnection>> held;
    // Idle keep-alive connections, each after one answered request...
    for (int i = 0; i < 4 * kThreads; ++i) {
        held.push_back(std::make_unique<servertest::RawConnection>(Address()));
        ASSERT_TRUE(held.back()->Connected());
        ASSERT_TRUE(held.back()->Send(request));
        // Reading the answer to its end makes sure the connection is truly idle and not still
        // being served.
        ASSERT_FALSE(held.back()->ReadResponse().empty()) << "connection " << i;
    }
    // ...and as many stalled halfway through a request.
    for (int i = 0; i < 4 * kThreads; ++i) {
        held.push_back(std::make_unique<servertest::RawConnection>(Address()));
        // With 8 idle and 8 half-sent requests on 2 I/O threads, a server that tied a thread to
        // each connection would have none left for the fresh client.
        ASSERT_TRUE(held.back()->Send(request.substr(0, request.size() / 2)));
    }
    auto fresh = Client();
    ExpectEchoWorks(fresh);
    // The held ones are still served.
    ASSERT_TRUE(held.front()->Send(request));
    EXPECT_THAT(held.front()->ReadResponse(), HasSubstr("200 OK"));
}

TEST_F(Front, GivesTheGoAheadToAClientThatAsksForIt) {
    const std::string body = Body(R"({"select":"echo"})");
    servertest::RawConnection raw(Address());
    ASSERT_TRUE(
        raw.Send("POST /api HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Expect: 100-continue\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n"));
    // The body is held back until this interim answer arrives. A server that silently waited for
    // the body would leave both sides waiting for each other.
    EXPECT_THAT(raw.ReadResponse(), HasSubstr("100 Continue"));
    ASSERT_TRUE(raw.Send(body));
    const std::string response = raw.ReadResponse();
    auto line = Client().Decipher(servertest::RawConnection::Body(response));
    ASSERT_TRUE(line) << response;
    EXPECT_EQ(line->rfind("echo?1&", 0), 0u);
}

TEST_F(Front, ATooLargeBodyIsRefusedWithoutReadingItAndTheConnectionEnds) {
    servertest::RawConnection raw(Address());
    ASSERT_TRUE(
        raw.Send("POST /api HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: 1000000\r\n\r\ndata="));
    // Only the 5 bytes of "data=" follow the headers, so an answer here can rest on the announced
    // length of 1000000 alone.
    const std::string response = raw.ReadResponse();
    EXPECT_EQ(servertest::RawConnection::Body(response), GenericError());
    // The rest of the announced body was never read, so later bytes could not be told apart from a
    // new request; the connection cannot be reused.
    EXPECT_TRUE(raw.PeerClosed());
}

TEST_F(Front, MalformedHttpGetsABadRequest) {
    servertest::RawConnection raw(Address());
    ASSERT_TRUE(raw.Send("NOT HTTP AT ALL\r\n\r\n"));
    // Without a parsed request there is nothing to answer in the game's protocol, so the refusal
    // is a plain HTTP status.
    EXPECT_THAT(raw.ReadResponse(), HasSubstr("400"));
    EXPECT_TRUE(raw.PeerClosed());
    auto client = Client();
    ExpectEchoWorks(client);
}

TEST_F(Front, ManyClientsAtOnceEachGetTheirOwnAnswers) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([this, t] {
            auto client = Client();
            for (int i = 0; i < 20; ++i) {
                // Marks such as "3-17" are unique over all 320 requests, so an answer that reached
                // the wrong client or came out of turn would show.
                const std::string mark = std::to_string(t) + "-" + std::to_string(i);
                auto answer = client.Send("echo", {{"mark", mark}});
                ASSERT_TRUE(answer) << "client " << t << ", request " << i << ": " << client.LastError();
                EXPECT_THAT(answer->payload, HasSubstr("mark`" + mark + "&")) << "client " << t;
            }
        });
    }
    for (auto& thread : threads) thread.join();
}

TEST_F(Front, LogsOneLinePerRequestWithoutBodiesOrKeys) {
    base::ScopedLogCapture log;
    auto client = Client();
    // The login 42 differs from the handler's 7 on purpose of the check below: the logged user
    // comes from the answer, not from what the client claims.
    client.SetLogin("42", "918273645");
    ExpectEchoWorks(client);
    client.Post("data=%zz");
    // The unknown command carries a line break. It must be logged as "?", or a client could start
    // log lines of its own.
    client.Send("bad\nname");
    m_Server->Stop();
    // Waiting for the server to finish before reading the log keeps requests from still adding
    // lines to it.
    m_Server->Wait();
    EXPECT_THAT(log.Text(), HasSubstr("command=echo user=7 result=echo?1 us="));
    EXPECT_THAT(log.Text(), AnyOf(HasSubstr("result=error refused=\"bad form escape\""),
                                  HasSubstr("refused=\"no data field\"")));
    EXPECT_THAT(log.Text(), HasSubstr("command=? user=-1 result=error?0"));
    EXPECT_THAT(log.Text(), Not(HasSubstr("918273645"))) << "the login key stays out of the log";
    EXPECT_THAT(log.Text(), Not(HasSubstr(kKey)));
    EXPECT_THAT(log.Text(), Not(HasSubstr("bad\nname")));
}

TEST_F(Front, StopsWhileConnectionsAreOpen) {
    // This connection never sends a byte, so Wait returns only if stopping also ends connections
    // that have no request in progress.
    servertest::RawConnection idle(Address());
    auto client = Client();
    ExpectEchoWorks(client);
    m_Server->Stop();
    m_Server->Wait();
    EXPECT_TRUE(idle.PeerClosed());
}

// A handler whose database the test makes unreachable and reachable again.
class SwitchedHandler : public EchoHandler {
  public:
    // Keeps a reference, not a copy, so that a change made by the test is seen by handlers already
    // running. The flag must outlive them.
    explicit SwitchedHandler(const std::atomic<bool>& reachable) : m_Reachable(reachable) {}
    bool Healthy() override { return m_Reachable; }

  private:
    const std::atomic<bool>& m_Reachable;
};

TEST(FrontHealth, AnswersTheHandlersReachOfItsDatabaseOnEveryThread) {
    // Static, so the handler factory can use it without a capture and it outlives the server's
    // threads. It is atomic because the test writes it while those threads read it.
    static std::atomic<bool> reachable{true};
    server::HttpServerOptions options;
    options.listen = "127.0.0.1:0";
    options.ioThreads = kThreads;
    server::HttpServer http(options, MakeCipher(kKey),
                            [] { return std::make_unique<SwitchedHandler>(reachable); });
    std::string error;
    ASSERT_TRUE(http.Start(&error)) << error;
    const std::string url = "http://" + http.BoundAddress() + "/healthz";
    servertest::TestClient client(url, kKey);
    // The final true checks that health comes back without a restart once the database can be
    // reached again.
    for (const bool up : {true, false, true}) {
        reachable = up;
        // Fresh connections reach every I/O thread in turn.
        for (int i = 0; i < 2 * kThreads; ++i) {
            servertest::TestClient fresh(url, kKey);
            const auto reply = fresh.Request("GET", url);
            EXPECT_EQ(reply.status, up ? 200 : 503) << reply.error;
            EXPECT_EQ(reply.body, up ? "ok\n" : "database unavailable\n");
        }
    }
    // Unlike /api, where a wrong method gives 405, this path answers as if it did not exist.
    EXPECT_EQ(client.Request("DELETE", url).status, 404) << "only GET asks for the health";
}

}  // namespace
