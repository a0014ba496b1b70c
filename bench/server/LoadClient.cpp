// stylist-load: drives an HTTP server with HTTP/1.1 keep-alive connections,
// one thread each, for a number of seconds and prints requests per second and
// latency.
//
//   stylist-load --url http://127.0.0.1:PORT/PATH --mode raw|noop|game|write|town|contest
//                [--settings FILE] [--connections N] [--seconds S] [--item N]
//                [--hold H] [--costume TEXT]
//
// raw:  a plain GET (for a reference web server).
// noop: an enciphered request for a command the server does not serve; the
//       whole envelope path with no database work.
// game: per connection a new account, then rounds of "login", "buyitem" and
//       "getmaillist" (the key is read from --settings, never from the command line).
// write: the game mix where every change is a new one: per connection account
//       after account, each signed up ("login": an account and its welcome
//       mail), its mail list read and the mail claimed, eight items it does not
//       own bought (from the tables named in --settings) with an outfit saved
//       after every other one, and the account read back; 16 requests, 14 of
//       them writes. A purchase of an owned item or any answer but success
//       counts as a failure.
// town: per connection a new account that stands still in the town: a "login",
//       then a "reportmypos" every 5 s (as often as a game client reports) from
//       its own place, wearing --costume (default: the default outfit), until
//       --seconds have passed or SIGTERM arrives. It first prints each place
//       ("avatar N at X Y"), then "ready" once every account is listed, and at
//       the end how many players the answers listed.
// contest: per connection account after account, each signed up, its outfit
//       (--costume) entered in the contest, then vote rounds: a
//       "getcontestcostume" and a "contestvote" on one of the entries dealt,
//       five times or until a round deals nothing (the account has voted on
//       every entry). Run against a server whose vote lock is 0 seconds. At the
//       end, the rounds dealt, the votes counted and the rounds that dealt
//       nothing.
// --hold H keeps H more keep-alive connections open and idle during the run
// while a probe opens a fresh connection every 100 ms and times its answer.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/ArgParser.h"
#include "base/Strings.h"
#include "protocol/Answer.h"
#include "protocol/Cipher.h"
#include "protocol/RequestEnvelope.h"
#include "server/core/ServerSettings.h"
#include "server/rules/GameRulesLoader.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Request = http::request<http::string_body>;

struct Options {
    std::string host = "127.0.0.1";
    std::string port;
    std::string path = "/";
    std::string mode = "noop";
    std::string settings;
    int connections = 16;
    double seconds = 5;
    int item = 51;
    int hold = 0;
    std::string costume = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";
    bool help = false;
};

// One keep-alive connection; each thread drives its own with blocking calls.
class Connection {
  public:
    Connection(asio::io_context& io, const tcp::resolver::results_type& peer) : m_Stream(io) {
        beast::error_code ec;
        m_Stream.connect(peer, ec);
        if (!ec) m_Stream.socket().set_option(tcp::no_delay(true), ec);
        m_Ok = !ec;
    }
    bool Ok() const { return m_Ok; }

    // One request and its whole response; the body, or nullopt on failure.
    std::optional<std::string> Exchange(const Request& request) {
        if (!m_Ok) return std::nullopt;
        beast::error_code ec;
        http::write(m_Stream, request, ec);
        http::response<http::string_body> response;
        if (!ec) http::read(m_Stream, m_Buffer, response, ec);
        // A server that ends the connection has no more answers on it.
        m_Ok = !ec && response.keep_alive();
        if (ec || response.version() != 11 || response.result() != http::status::ok) return std::nullopt;
        return std::move(response.body());
    }

  private:
    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    bool m_Ok = false;
};

Request Post(const Options& o, std::string body) {
    Request request(http::verb::post, o.path, 11);
    request.set(http::field::host, o.host);
    request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = std::move(body);
    request.prepare_payload();
    return request;
}

Request Get(const Options& o) {
    Request request(http::verb::get, o.path, 11);
    request.set(http::field::host, o.host);
    return request;
}

struct Stats {
    std::vector<double> micros;
    long failures = 0;
    // The contest mode's rounds dealt, votes counted and rounds that dealt nothing.
    long rounds = 0;
    long votes = 0;
    long emptyRounds = 0;
};

// The requests of one connection's run, with the sign-in state a game client keeps.
class Script {
  public:
    Script(const Options& o, const protocol::Cipher* cipher, int id) : m_O(o), m_Cipher(cipher), m_Id(id) {}

    Request Next() {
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

// The payload of an answer to `select` that succeeded (result "1"), else nullopt.
std::optional<std::string> Succeeded(const protocol::Cipher& cipher, const std::string& body,
                                     const std::string& select) {
    auto line = protocol::DecodeAnswer(cipher, body);
    auto answer = line ? protocol::SplitAnswerLine(*line) : std::nullopt;
    if (!answer || answer->command != select || answer->result != "1") return std::nullopt;
    return std::string(answer->payload);
}

// The session a "login" answer's payload names; false when it names none.
bool ReadSession(const std::string& payload, std::string* userId, std::string* loginKey) {
    const auto records = protocol::SplitRecords(payload);
    const auto fields = records.empty() ? std::vector<std::string_view>{} : protocol::SplitFields(records[0]);
    if (fields.size() < 5) return false;
    *userId = std::string(fields[1]);
    *loginKey = std::string(fields[4]);
    return true;
}

// A "login" that signs a new device up.
protocol::Record SignUp(const std::string& googleId, const std::string& nickName) {
    protocol::Record r;
    r.Set("select", "login");
    r.Set("GoogleID", googleId);
    r.Set("GoogleUserNickName", nickName);
    r.Set("UserNickName", nickName);
    return r;
}

// The request `r` with the session it goes in (none before the first login).
Request Signed(const Options& o, const protocol::Cipher& cipher, protocol::Record& r,
               const std::string& userId, const std::string& loginKey) {
    r.Set("UserIDLoginKey", userId);
    r.Set("LoginKey", loginKey);
    return Post(o, protocol::BuildRequestBody(cipher, r));
}

// The write mode's script: see the top of the file.
class WriteScript {
  public:
    static constexpr int kItemsPerAccount = 8;

    WriteScript(const Options& o, const protocol::Cipher& cipher, const std::vector<int>& items, int id)
        : m_O(o), m_Cipher(cipher), m_Items(items), m_Id(id) {}

    Request Next() {
        protocol::Record r;
        const int step = m_Step % kSteps;
        if (step == 0) {
            ++m_Account;
            m_UserId.clear();
            m_LoginKey = "-1";
            m_Mails.clear();
            r = SignUp("write-" + std::to_string(::getpid()) + "-" + std::to_string(m_Id) + "-" +
                           std::to_string(m_Account),
                       "writer" + std::to_string(m_Id));
        } else if (step == 1) {
            r.Set("select", "getmaillist");
            r.Set("UserID", m_UserId);
        } else if (step == 2) {
            r.Set("select", "getmailboxreward");
            r.Set("UserID", m_UserId);
            r.Set("MailUniqueIndexArray", m_Mails);
        } else if (step == kSteps - 1) {
            r.Set("select", "getcharinfo");
            r.Set("UserID", m_UserId);
        } else {
            // Steps 3..14: buy, save, buy, save ... while there are saves to make, then buys.
            const int at = step - 3;
            const bool save = at < 8 && at % 2 == 1;
            const int item = ItemFor(at < 8 ? at / 2 : at - 4);
            r.Set("select", save ? "savecostume" : "buyitem");
            r.Set("UserID", m_UserId);
            if (save) {
                std::string costume = std::to_string(item);
                for (int slot = 1; slot < 20; ++slot) costume += ",-1";
                r.Set("CostumeIndex", costume);
            } else {
                r.Set("BuyItemIndex", std::to_string(item));
            }
        }
        m_Select = r.Get("select") != nullptr ? *r.Get("select") : std::string();
        ++m_Step;
        return Signed(m_O, m_Cipher, r, m_UserId, m_LoginKey);
    }

    bool Read(const std::string& body) {
        const std::optional<std::string> payload = Succeeded(m_Cipher, body, m_Select);
        if (!payload) return Abandon();
        const auto records = protocol::SplitRecords(*payload);
        if (m_Select == "login") {
            if (!ReadSession(*payload, &m_UserId, &m_LoginKey)) return Abandon();
        } else if (m_Select == "getmaillist") {
            for (const auto record : records) {
                const auto fields = protocol::SplitFields(record);
                if (fields.size() < 7) continue;
                if (!m_Mails.empty()) m_Mails += ',';
                m_Mails += std::string(fields[6]);
            }
        }
        return true;
    }

  private:
    static constexpr int kSteps = 4 + kItemsPerAccount + kItemsPerAccount / 2;

    // The k-th item of this account: each account starts elsewhere in the list.
    int ItemFor(int k) const {
        const std::size_t start = static_cast<std::size_t>(m_Id * 7 + m_Account * kItemsPerAccount);
        return m_Items[(start + static_cast<std::size_t>(k)) % m_Items.size()];
    }

    // A failed step leaves the account half made: the next request starts a new one.
    bool Abandon() {
        m_Step = 0;
        return false;
    }

    const Options& m_O;
    const protocol::Cipher& m_Cipher;
    const std::vector<int>& m_Items;
    int m_Id;
    int m_Step = 0;
    int m_Account = 0;
    std::string m_Select;
    std::string m_UserId;
    std::string m_LoginKey = "-1";
    std::string m_Mails;
};

// The contest mode's script: see the top of the file.
class ContestScript {
  public:
    static constexpr int kVotesPerAccount = 5;

    ContestScript(const Options& o, const protocol::Cipher& cipher, Stats& stats, int id)
        : m_O(o), m_Cipher(cipher), m_Stats(stats), m_Id(id) {}

    Request Next() {
        protocol::Record r;
        if (m_Step == Step::SignUp) {
            ++m_Account;
            m_Votes = 0;
            m_UserId.clear();
            m_LoginKey = "-1";
            r = SignUp("contest-" + std::to_string(::getpid()) + "-" + std::to_string(m_Id) + "-" +
                           std::to_string(m_Account),
                       "voter" + std::to_string(m_Id));
        } else if (m_Step == Step::Enter) {
            r.Set("select", "uploadcontest");
            r.Set("UserID", m_UserId);
            r.Set("CostumeIndex", m_O.costume);
        } else if (m_Step == Step::Deal) {
            r.Set("select", "getcontestcostume");
            r.Set("UserID", m_UserId);
        } else {
            r.Set("select", "contestvote");
            r.Set("UserID", m_UserId);
            r.Set("voteid", m_VoteId);
            r.Set("voteUserID", m_VoteOwner);
            r.Set("voterank", "1");
        }
        m_Select = *r.Get("select");
        return Signed(m_O, m_Cipher, r, m_UserId, m_LoginKey);
    }

    bool Read(const std::string& body) {
        const std::optional<std::string> payload = Succeeded(m_Cipher, body, m_Select);
        if (!payload) return Abandon();
        const auto records = protocol::SplitRecords(*payload);
        if (m_Step == Step::SignUp) {
            if (!ReadSession(*payload, &m_UserId, &m_LoginKey)) return Abandon();
            m_Step = Step::Enter;
        } else if (m_Step == Step::Enter) {
            m_Step = Step::Deal;
        } else if (m_Step == Step::Deal) {
            if (records.empty()) {
                ++m_Stats.emptyRounds;
                m_Step = Step::SignUp;
                return true;
            }
            // One of those dealt, a different place each round.
            const auto fields =
                protocol::SplitFields(records[static_cast<std::size_t>(m_Id + m_Votes) % records.size()]);
            if (fields.size() < 4) return Abandon();
            ++m_Stats.rounds;
            m_VoteId = std::string(fields[0]);
            m_VoteOwner = std::string(fields[3]);
            m_Step = Step::Vote;
        } else {
            ++m_Stats.votes;
            m_Step = ++m_Votes == kVotesPerAccount ? Step::SignUp : Step::Deal;
        }
        return true;
    }

  private:
    enum class Step { SignUp, Enter, Deal, Vote };

    // A failed step leaves the account where it is: the next request starts a new one.
    bool Abandon() {
        m_Step = Step::SignUp;
        return false;
    }

    const Options& m_O;
    const protocol::Cipher& m_Cipher;
    Stats& m_Stats;
    int m_Id;
    Step m_Step = Step::SignUp;
    int m_Account = 0;
    int m_Votes = 0;
    std::string m_Select;
    std::string m_UserId;
    std::string m_LoginKey = "-1";
    std::string m_VoteId;
    std::string m_VoteOwner;
};

// The items a player can buy with jewels, from the tables the server reads.
std::vector<int> BuyableItems(const server::ServerSettings& settings, std::string* error) {
    const auto rules =
        server::LoadGameRules(settings.gameTables, server::DefaultBadWordsFile(settings.gameTables), error);
    std::vector<int> items;
    if (rules == nullptr) return items;
    for (const auto& slot : rules->ItemSlots()) {
        if (!slot || (slot->buyType != 1 && slot->buyType != 4) || (slot->buyType == 1 && slot->price < 0))
            continue;
        if (std::find(items.begin(), items.end(), slot->index) == items.end()) items.push_back(slot->index);
    }
    if (items.size() < static_cast<std::size_t>(WriteScript::kItemsPerAccount))
        *error = "the tables hold " + std::to_string(items.size()) + " items for sale, fewer than " +
                 std::to_string(WriteScript::kItemsPerAccount);
    return items;
}

// Held connections and probes send the cheap request whatever the mode.
Options NoopOf(const Options& o) {
    Options noop = o;
    if (noop.mode != "raw") noop.mode = "noop";
    return noop;
}

// Town mode.
constexpr double kReportPeriodSeconds = 5.0;
constexpr int kTownColumns = 6;

volatile std::sig_atomic_t g_StopRequested = 0;
void OnStopSignal(int) {
    g_StopRequested = 1;
}

struct Place {
    float x = 0;
    float y = 0;
};

// Rows of six across the middle of the town's start area (x from -160 to
// 192), so that all stand in view wherever in the start area a player comes
// in, spread over the whole walkable depth (y from 30 down to -349); every
// other row is shifted half a step so that fewer figures stand straight in
// front of another.
Place TownPlace(int index, int count) {
    const int rows = (count + kTownColumns - 1) / kTownColumns;
    const int row = index / kTownColumns;
    const int column = index % kTownColumns;
    const float rowStep = rows > 1 ? 360.0f / static_cast<float>(rows - 1) : 0.0f;
    return {-160.0f + 64.0f * static_cast<float>(column) + (row % 2 == 1 ? 32.0f : 0.0f),
            20.0f - rowStep * static_cast<float>(row)};
}

// One account in the town, on its own keep-alive connection. A connection the
// server closed while the account stood idle is opened again once per request.
class TownWalker {
  public:
    TownWalker(const Options& o, const protocol::Cipher& cipher, asio::io_context& io,
               const tcp::resolver::results_type& peer, int id)
        : m_O(o), m_Cipher(cipher), m_Io(io), m_Peer(peer), m_Id(id), m_Place(TownPlace(id, o.connections)) {}

    long Reconnects() const { return m_Reconnects; }
    // What the last request that failed met.
    const std::string& Problem() const { return m_Problem; }

    bool SignIn() {
        protocol::Record r;
        r.Set("select", "login");
        r.Set("GoogleID", "town-" + std::to_string(::getpid()) + "-" + std::to_string(m_Id));
        r.Set("GoogleUserNickName", "crowd" + std::to_string(m_Id + 1));
        r.Set("UserNickName", "crowd" + std::to_string(m_Id + 1));
        const auto answer = Send(r);
        if (!Expect(answer, "login")) return false;
        const auto records = protocol::SplitRecords(answer->payload);
        const auto fields =
            records.empty() ? std::vector<std::string_view>{} : protocol::SplitFields(records[0]);
        if (fields.size() < 5) {
            m_Problem = "the login answer holds " + std::to_string(fields.size()) + " fields, fewer than 5";
            return false;
        }
        m_UserId = std::string(fields[1]);
        m_Code = std::string(fields[2]);
        m_LoginKey = std::string(fields[4]);
        return true;
    }

    // One report from the account's place; the number of players its answer
    // lists, or nullopt.
    std::optional<int> Report() {
        protocol::Record r;
        r.Set("select", "reportmypos");
        r.Set("UserID", m_UserId);
        r.Set("id", m_Code);
        r.Set("LastChatMessage", "");
        r.Set("PosX", std::to_string(static_cast<int>(m_Place.x)));
        r.Set("PosY", std::to_string(static_cast<int>(m_Place.y)));
        r.Set("CostumeIndex", m_O.costume);
        r.Set("StageType", "0");
        const auto answer = Send(r);
        if (!Expect(answer, "reportmypos")) return std::nullopt;
        return static_cast<int>(protocol::SplitRecords(answer->payload).size());
    }

  private:
    bool Expect(const std::optional<protocol::AnswerLine>& answer, const std::string& command) {
        if (answer && answer->command == command && answer->result == "1") return true;
        if (answer)
            m_Problem = "the server answered " + answer->command + "?" + answer->result + " to " + command;
        return false;
    }

    std::optional<protocol::AnswerLine> Send(protocol::Record r) {
        r.Set("UserIDLoginKey", m_UserId);
        r.Set("LoginKey", m_LoginKey);
        const Request request = Post(m_O, protocol::BuildRequestBody(m_Cipher, r));
        std::optional<std::string> body;
        for (int attempt = 0; attempt < 2 && !body; ++attempt) {
            if (!m_Connection || !m_Connection->Ok()) {
                if (m_Connection) ++m_Reconnects;
                m_Connection = std::make_unique<Connection>(m_Io, m_Peer);
            }
            body = m_Connection->Exchange(request);
        }
        if (!body) {
            m_Problem = "no answer from the server";
            return std::nullopt;
        }
        const auto line = protocol::DecodeAnswer(m_Cipher, *body);
        auto answer = line ? protocol::SplitAnswerLine(*line) : std::nullopt;
        if (!answer) m_Problem = "the answer does not decipher to an answer line";
        return answer;
    }

    const Options& m_O;
    const protocol::Cipher& m_Cipher;
    asio::io_context& m_Io;
    const tcp::resolver::results_type& m_Peer;
    int m_Id;
    Place m_Place;
    std::unique_ptr<Connection> m_Connection;
    long m_Reconnects = 0;
    std::string m_Problem;
    std::string m_UserId;
    std::string m_Code = "0";
    std::string m_LoginKey = "-1";
};

double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()));
    return sorted[at];
}

// The run's one statistics line, over every connection's requests; `rpsDecimals`
// keeps each mode's figure as its readers expect it. Returns the failures.
long PrintRequestLine(const Options& o, const std::vector<Stats>& stats, double seconds, int rpsDecimals) {
    std::vector<double> all;
    long failures = 0;
    for (const auto& s : stats) {
        all.insert(all.end(), s.micros.begin(), s.micros.end());
        failures += s.failures;
    }
    std::sort(all.begin(), all.end());
    std::printf("%-6s connections=%d requests=%zu failures=%ld rps=%.*f p50_us=%.0f p99_us=%.0f\n",
                o.mode.c_str(), o.connections, all.size(), failures, rpsDecimals,
                static_cast<double>(all.size()) / seconds, Percentile(all, 0.50), Percentile(all, 0.99));
    return failures;
}

// The town mode's run: the accounts sign in and keep reporting until the time
// is up or SIGTERM asks them to leave.
int RunTown(const Options& o, const protocol::Cipher& cipher, asio::io_context& io,
            const tcp::resolver::results_type& peer) {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    for (int c = 0; c < o.connections; ++c) {
        const Place place = TownPlace(c, o.connections);
        std::printf("town   avatar %d at %.0f %.0f\n", c + 1, place.x, place.y);
    }
    std::fflush(stdout);

    std::atomic<bool> running{true};
    std::atomic<int> standing{0};
    std::atomic<int> lastListed{0};
    std::atomic<bool> ready{false};
    std::atomic<int> fewest{1 << 30};
    std::atomic<int> most{0};
    std::atomic<long> reconnects{0};
    std::vector<Stats> stats(static_cast<std::size_t>(o.connections));
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
        threads.emplace_back([&, c] {
            Stats& s = stats[static_cast<std::size_t>(c)];
            TownWalker walker(o, cipher, io, peer, c);
            if (!walker.SignIn()) {
                ++s.failures;
                std::fprintf(stderr, "stylist-load: account %d: %s\n", c + 1, walker.Problem().c_str());
                return;
            }
            bool first = true;
            while (running.load(std::memory_order_relaxed)) {
                const auto start = Clock::now();
                const std::optional<int> listed = walker.Report();
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                if (!listed) {
                    // Each account says what it met the first time only.
                    if (s.failures++ == 0)
                        std::fprintf(stderr, "stylist-load: account %d: %s\n", c + 1,
                                     walker.Problem().c_str());
                } else {
                    s.micros.push_back(us);
                    lastListed = *listed;
                    if (first) ++standing;
                    first = false;
                    // What the answers list once every account stands in the town.
                    if (ready) {
                        int seen = fewest.load();
                        while (*listed < seen && !fewest.compare_exchange_weak(seen, *listed)) {
                        }
                        seen = most.load();
                        while (*listed > seen && !most.compare_exchange_weak(seen, *listed)) {
                        }
                    }
                }
                const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kReportPeriodSeconds));
                while (running.load(std::memory_order_relaxed) && Clock::now() < due)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            reconnects += walker.Reconnects();
        });
    }

    const auto began = Clock::now();
    const auto end =
        began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    while (g_StopRequested == 0 && Clock::now() < end) {
        if (!ready && standing == o.connections) {
            ready = true;
            std::printf("town   ready: %d accounts stand in the town, %d players listed\n", o.connections,
                        lastListed.load());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    running = false;
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

    const long failures = PrintRequestLine(o, stats, seconds, 1);
    if (!ready) {
        std::printf("town   only %d of %d accounts came to stand in the town\n", standing.load(),
                    o.connections);
    } else if (most == 0) {
        std::printf("town   no answer came once all stood: reconnects=%ld\n", reconnects.load());
    } else {
        std::printf("town   players listed once all stood: fewest=%d most=%d reconnects=%ld\n", fewest.load(),
                    most.load(), reconnects.load());
    }
    return failures > 0 || !ready ? 1 : 0;
}

// http://HOST:PORT/PATH, the path "/" when left out.
bool ParseUrl(const std::string& url, Options* o) {
    constexpr std::string_view kScheme = "http://";
    if (url.rfind(kScheme, 0) != 0) return false;
    const std::string rest = url.substr(kScheme.size());
    const auto slash = rest.find('/');
    const std::string hostPort = rest.substr(0, slash);
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string port = hostPort.substr(colon + 1);
    const std::optional<int> number = base::ParseNumber<int>(port);
    if (!number || *number <= 0 || *number > 65535) return false;
    o->host = hostPort.substr(0, colon);
    o->port = port;
    o->path = slash == std::string::npos ? "/" : rest.substr(slash);
    return true;
}

base::ArgParser Declare(Options* o) {
    base::ArgParser args("stylist-load");
    args.Option("--url", "URL", "an address http://HOST:PORT/PATH",
                [o](const std::string& text) { return ParseUrl(text, o); })
        .Required()
        .Option("--mode", "raw|noop|game|write|town|contest", &o->mode)
        .OneOf({"raw", "noop", "game", "write", "town", "contest"})
        .Option("--settings", "FILE", &o->settings)
        .Option("--connections", "N", &o->connections)
        .Option("--seconds", "S", &o->seconds)
        .Option("--item", "N", &o->item)
        .Option("--hold", "H", &o->hold)
        .Option("--costume", "TEXT", &o->costume)
        .Flag("--help", &o->help)
        .Alias("-h")
        .Hidden();
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const base::ArgParser args = Declare(&o);
    std::string error;
    const bool parsed = args.Parse({argv + 1, argv + argc}, &error);
    // "--help" alone is not refused for the --url it lacks.
    if (o.help) {
        std::fputs(args.Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed) {
        std::fprintf(stderr, "stylist-load: %s\n%s", error.c_str(), args.Usage().c_str());
        return 2;
    }
    o.connections = std::max(1, o.connections);
    o.hold = std::max(0, o.hold);

    asio::io_context io;
    tcp::resolver::results_type peer;
    try {
        peer = tcp::resolver(io).resolve(o.host, o.port);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stylist-load: %s: %s\n", o.host.c_str(), e.what());
        return 2;
    }
    std::optional<protocol::Cipher> cipher;
    std::vector<int> items;
    if (o.mode != "raw") {
        auto settings = server::LoadServerSettings(o.settings, &error);
        if (settings) cipher = protocol::Cipher::Create(settings->cipherKey, &error);
        if (cipher && o.mode == "write") {
            items = BuyableItems(*settings, &error);
            if (items.size() < static_cast<std::size_t>(WriteScript::kItemsPerAccount)) cipher.reset();
        }
        if (!cipher) {
            std::fprintf(stderr, "stylist-load: %s\n", error.c_str());
            return 2;
        }
    }
    const protocol::Cipher* key = cipher ? &*cipher : nullptr;
    if (o.mode == "town") return RunTown(o, *cipher, io, peer);

    // Held connections: each answers one request, then stays open and idle.
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < o.hold; ++i) {
        held.push_back(std::make_unique<Connection>(io, peer));
        Script script(NoopOf(o), key, -1 - i);
        if (!held.back()->Exchange(script.Next())) {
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
            Connection connection(io, peer);
            if (!connection.Ok()) {
                ++s.failures;
                return;
            }
            Script script(o, key, c);
            std::optional<WriteScript> writes;
            std::optional<ContestScript> contest;
            if (o.mode == "write") writes.emplace(o, *key, items, c);
            if (o.mode == "contest") contest.emplace(o, *key, s, c);
            auto next = [&] { return writes ? writes->Next() : contest ? contest->Next() : script.Next(); };
            auto read = [&](const std::string& body) {
                return writes ? writes->Read(body) : contest ? contest->Read(body) : script.Read(body);
            };
            while (running.load(std::memory_order_relaxed)) {
                const Request request = next();
                const auto start = Clock::now();
                const auto body = connection.Exchange(request);
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                if (!body || !read(*body)) {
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
            Connection fresh(io, peer);
            const bool answered = fresh.Exchange(script.Next()).has_value();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            probes.push_back(answered ? ms : 1e9);
        }
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    running = false;
    for (auto& t : threads) t.join();
    probe.join();

    const long failures = PrintRequestLine(o, stats, o.seconds, 0);
    if (o.mode == "contest") {
        long rounds = 0, votes = 0, empty = 0;
        for (const Stats& st : stats) {
            rounds += st.rounds;
            votes += st.votes;
            empty += st.emptyRounds;
        }
        std::printf("contest rounds=%ld votes=%ld empty_rounds=%ld votes_per_s=%.0f\n", rounds, votes, empty,
                    static_cast<double>(votes) / o.seconds);
    }
    if (!probes.empty()) {
        std::sort(probes.begin(), probes.end());
        std::printf("%-6s new-connection probes=%zu held=%d p50_ms=%.2f max_ms=%.2f\n", o.mode.c_str(),
                    probes.size(), o.hold, Percentile(probes, 0.5), probes.back());
    }
    return failures > 0 ? 1 : 0;
}
