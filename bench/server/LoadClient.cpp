// stylist-load: drives an HTTP server with keep-alive connections, one thread
// each, for a number of seconds and prints requests per second and latency.
//
//   stylist-load --url http://127.0.0.1:PORT/PATH --mode raw|noop|game
//                [--settings FILE] [--connections N] [--seconds S] [--item N]
//                [--hold H]
//
// raw:  a plain GET (for a reference web server).
// noop: an enciphered request for a command the server does not serve; the
//       whole envelope path with no database work.
// game: per connection a new account, then rounds of "login", "buyitem" and
//       "getmaillist" (the key is read from --settings, never from the command line).
// --hold H keeps H more keep-alive connections open and idle during the run
// while a probe opens a fresh connection every 100 ms and times its answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Answer.h"
#include "protocol/Cipher.h"
#include "protocol/RequestEnvelope.h"
#include "server/core/ServerSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string path = "/";
    std::string mode = "noop";
    std::string settings;
    int connections = 16;
    double seconds = 5;
    int item = 51;
    int hold = 0;
};

class Connection {
  public:
    Connection(const std::string& host, int port) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, host.c_str(), &peer.sin_addr);
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(m_Fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            ::close(m_Fd);
            m_Fd = -1;
        }
    }
    ~Connection() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    bool Ok() const { return m_Fd >= 0; }

    // One request and its whole response; the body, or nullopt on failure.
    std::optional<std::string> Exchange(const std::string& request) {
        for (std::size_t sent = 0; sent < request.size();) {
            const ssize_t n = ::send(m_Fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return std::nullopt;
            sent += static_cast<std::size_t>(n);
        }
        for (;;) {
            const auto headEnd = m_Buffer.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t length = 0;
                for (const char* name : {"Content-Length: ", "content-length: "}) {
                    const auto at = m_Buffer.find(name);
                    if (at != std::string::npos && at < headEnd)
                        length = std::strtoul(&m_Buffer[at + 16], nullptr, 10);
                }
                if (m_Buffer.size() >= headEnd + 4 + length) {
                    std::string body = m_Buffer.substr(headEnd + 4, length);
                    const bool good = m_Buffer.compare(0, 12, "HTTP/1.1 200") == 0;
                    m_Buffer.erase(0, headEnd + 4 + length);
                    if (!good) return std::nullopt;
                    return body;
                }
            }
            char chunk[16384];
            const ssize_t n = ::recv(m_Fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            m_Buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    int m_Fd = -1;
    std::string m_Buffer;
};

std::string Post(const Options& o, const std::string& body) {
    return "POST " + o.path + " HTTP/1.1\r\nHost: " + o.host +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Get(const Options& o) {
    return "GET " + o.path + " HTTP/1.1\r\nHost: " + o.host + "\r\n\r\n";
}

struct Stats {
    std::vector<double> micros;
    long failures = 0;
};

// The requests of one connection's run, with the sign-in state a game client keeps.
class Script {
  public:
    Script(const Options& o, const protocol::Cipher* cipher, int id) : m_O(o), m_Cipher(cipher), m_Id(id) {}

    std::string Next() {
        if (m_O.mode == "raw") return Get(m_O);
        protocol::Record r;
        if (m_O.mode == "noop") {
            r.Set("select", "noop");
        } else {
            static const char* kRound[] = {"login", "buyitem", "getmaillist"};
            const std::string select = kRound[m_Step++ % 3];
            r.Set("select", select);
            if (select == "login") {
                const std::string google = "bench-" + std::to_string(::getpid()) + "-" + std::to_string(m_Id);
                r.Set("GoogleID", google);
                r.Set("GoogleUserNickName", "bench" + std::to_string(m_Id));
                r.Set("UserNickName", "bench" + std::to_string(m_Id));
            } else {
                r.Set("UserID", m_UserId);
                if (select == "buyitem") r.Set("BuyItemIndex", std::to_string(m_O.item));
            }
        }
        r.Set("UserIDLoginKey", m_UserId);
        r.Set("LoginKey", m_LoginKey);
        return Post(m_O, protocol::BuildRequestBody(*m_Cipher, r));
    }

    // False when the answer is not one the script can go on from.
    bool Read(const std::string& body) {
        if (m_O.mode == "raw") return true;
        auto line = protocol::DecodeAnswer(*m_Cipher, body);
        if (!line) return false;
        auto answer = protocol::SplitAnswerLine(*line);
        if (!answer) return false;
        if (m_O.mode == "noop") return answer->command == "error";
        if (answer->command == "login") {
            const auto records = protocol::SplitRecords(answer->payload);
            if (records.empty()) return false;
            const auto fields = protocol::SplitFields(records[0]);
            if (fields.size() < 5) return false;
            m_UserId = std::string(fields[1]);
            m_LoginKey = std::string(fields[4]);
            return true;
        }
        return answer->command != "error" && answer->command != "keyerror";
    }

  private:
    Options m_O;
    const protocol::Cipher* m_Cipher;
    int m_Id;
    int m_Step = 0;
    std::string m_UserId;
    std::string m_LoginKey = "-1";
};

// Held connections and probes send the cheap request whatever the mode.
Options NoopOf(const Options& o) {
    Options noop = o;
    if (noop.mode == "game") noop.mode = "noop";
    return noop;
}

double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()));
    return sorted[at];
}

bool ParseArgs(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--url") {
            // http://HOST:PORT/PATH
            const auto rest = value.substr(value.find("//") + 2);
            const auto slash = rest.find('/');
            const auto hostPort = rest.substr(0, slash);
            o->path = slash == std::string::npos ? "/" : rest.substr(slash);
            o->host = hostPort.substr(0, hostPort.find(':'));
            o->port = std::atoi(hostPort.c_str() + hostPort.find(':') + 1);
        } else if (key == "--mode") {
            o->mode = value;
        } else if (key == "--settings") {
            o->settings = value;
        } else if (key == "--connections") {
            o->connections = std::max(1, std::atoi(value.c_str()));
        } else if (key == "--seconds") {
            o->seconds = std::atof(value.c_str());
        } else if (key == "--item") {
            o->item = std::atoi(value.c_str());
        } else if (key == "--hold") {
            o->hold = std::max(0, std::atoi(value.c_str()));
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return false;
        }
    }
    return o->port > 0 && (o->mode == "raw" || o->mode == "noop" || o->mode == "game");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, &o)) {
        std::fprintf(stderr, "usage: stylist-load --url URL --mode raw|noop|game [--settings FILE] ...\n");
        return 2;
    }
    std::optional<protocol::Cipher> cipher;
    if (o.mode != "raw") {
        std::string error;
        auto settings = server::LoadServerSettings(o.settings, &error);
        if (settings) cipher = protocol::Cipher::Create(settings->cipherKey, &error);
        if (!cipher) {
            std::fprintf(stderr, "stylist-load: %s\n", error.c_str());
            return 2;
        }
    }
    const protocol::Cipher* key = cipher ? &*cipher : nullptr;

    // Held connections: each answers one request, then stays open and idle.
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < o.hold; ++i) {
        held.push_back(std::make_unique<Connection>(o.host, o.port));
        Script script(NoopOf(o), key, -1 - i);
        if (!held.back()->Ok() || !held.back()->Exchange(script.Next())) {
            std::fprintf(stderr, "stylist-load: held connection %d failed\n", i);
            return 1;
        }
    }

    std::atomic<bool> running{true};
    std::vector<Stats> stats(static_cast<std::size_t>(o.connections));
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        threads.emplace_back([&, c] {
            Stats& s = stats[static_cast<std::size_t>(c)];
            Connection connection(o.host, o.port);
            if (!connection.Ok()) {
                ++s.failures;
                return;
            }
            Script script(o, key, c);
            while (running.load(std::memory_order_relaxed)) {
                const std::string request = script.Next();
                const auto start = Clock::now();
                const auto body = connection.Exchange(request);
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                if (!body || !script.Read(*body)) {
                    ++s.failures;
                    if (!body) return;  // the connection is gone
                    continue;
                }
                s.micros.push_back(us);
            }
        });
    }
    std::vector<double> probes;
    std::thread probe([&] {
        if (o.hold == 0) return;
        const Options probeOptions = NoopOf(o);
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Script script(probeOptions, key, -1000);
            const auto start = Clock::now();
            Connection fresh(o.host, o.port);
            const bool answered = fresh.Ok() && fresh.Exchange(script.Next()).has_value();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            probes.push_back(answered ? ms : 1e9);
        }
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    running = false;
    for (auto& t : threads) t.join();
    probe.join();

    std::vector<double> all;
    long failures = 0;
    for (auto& s : stats) {
        all.insert(all.end(), s.micros.begin(), s.micros.end());
        failures += s.failures;
    }
    std::sort(all.begin(), all.end());
    std::printf("%-6s connections=%d requests=%zu failures=%ld rps=%.0f p50_us=%.0f p99_us=%.0f\n",
                o.mode.c_str(), o.connections, all.size(), failures,
                static_cast<double>(all.size()) / o.seconds, Percentile(all, 0.50), Percentile(all, 0.99));
    if (!probes.empty()) {
        std::sort(probes.begin(), probes.end());
        std::printf("%-6s new-connection probes=%zu held=%d p50_ms=%.2f max_ms=%.2f\n", o.mode.c_str(),
                    probes.size(), o.hold, Percentile(probes, 0.5), probes.back());
    }
    return failures > 0 ? 1 : 0;
}
