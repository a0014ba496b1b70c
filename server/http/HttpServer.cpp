#include "server/http/HttpServer.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "base/Log.h"
#include "server/core/ClientAddress.h"
#include "server/http/ConnectionLimits.h"
#include "server/http/LogThrottle.h"
#include "server/http/RequestPipeline.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

constexpr std::size_t kHeaderLimit = 8192;
constexpr std::chrono::seconds kWriteTimeout{30};
// A failing accept (out of descriptors and the like) is retried after a wait
// that doubles up to a second, so it neither spins nor stalls for long.
constexpr std::chrono::milliseconds kFirstAcceptRetry{10};
constexpr std::chrono::milliseconds kLastAcceptRetry{1000};
// While draining, how often the acceptor looks whether every connection has ended.
constexpr std::chrono::milliseconds kDrainPoll{20};
// The metrics listener is the operator's: a few scrapers at a time, each with
// a whole request within the timeout.
constexpr std::size_t kMaxMetricsConnections = 16;
constexpr std::chrono::seconds kMetricsTimeout{10};

class Session;

// Ends a connection: what was sent goes out first, then the socket closes.
void CloseStream(beast::tcp_stream& stream) {
    ErrorCode ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream.socket().close(ignored);
}

// One I/O thread: its own event loop, handler (with its database connection)
// and pipeline. Connections are handed to workers in turn by the acceptor.
struct Worker {
    // The thread's connections and whether it drains; touched on its own
    // thread only. Declared before the loop, which ends the sessions it holds.
    std::unordered_set<Session*> sessions;
    bool draining = false;
    ServerMetrics::Shard* metrics = nullptr;
    asio::io_context ioc{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::unique_ptr<RequestHandler> handler;
    std::unique_ptr<RequestPipeline> pipeline;
    std::thread thread;
};

// What a connection needs of the server around it.
struct SessionShared {
    const HttpServerOptions& options;
    ConnectionLimits& limits;
    const ClientAddressResolver& resolver;
};

class Session : public std::enable_shared_from_this<Session> {
  public:
    // The connection is already counted in shared.limits under `group`; the session gives it back.
    Session(tcp::socket socket, Worker& worker, const SessionShared& shared, std::string peer,
            std::string group)
        : m_Stream(std::move(socket)),
          m_Delay(m_Stream.get_executor()),
          m_Worker(worker),
          m_Options(shared.options),
          m_Shared(shared),
          m_Peer(std::move(peer)),
          m_Group(std::move(group)) {}
    ~Session() {
        if (m_Registered) m_Worker.sessions.erase(this);
        m_Shared.limits.Close(m_Group);
    }

    void Start() {
        m_Deadline = std::chrono::steady_clock::now() + m_Options.headerTimeout;
        asio::dispatch(m_Stream.get_executor(), [self = shared_from_this()] {
            self->m_Worker.sessions.insert(self.get());
            self->m_Registered = true;
            if (self->m_Worker.draining && !self->BytesWaiting()) return self->Close();
            self->ReadHeader();
        });
    }

    // The server drains (called on this connection's thread): a connection
    // waiting idle for its next request is closed, unless that request's bytes
    // are already here; an answer held back on a timer goes out now. A request
    // under way goes on, and its answer closes the connection.
    void Drain() {
        const bool nothingYet =
            m_Idle || (m_First && m_Buffer.size() == 0 && m_Parser && !m_Parser->got_some());
        if (nothingYet && !BytesWaiting()) return Close();
        if (m_Held) m_Delay.cancel();
    }

  private:
    // Between requests a kept-alive connection may stay idle; once the next
    // request begins, all of it must arrive within the header timeout.
    void WaitForRequest() {
        if (m_Buffer.size() > 0) return StartRequest();
        if (m_Worker.draining && !BytesWaiting()) return Close();
        m_Idle = true;
        m_Stream.expires_after(m_Options.idleTimeout);
        m_Stream.async_read_some(m_Buffer.prepare(kHeaderLimit),
                                 [self = shared_from_this()](ErrorCode ec, std::size_t got) {
                                     self->m_Idle = false;
                                     if (ec) return self->Close();
                                     self->m_Buffer.commit(got);
                                     self->StartRequest();
                                 });
    }

    bool BytesWaiting() {
        ErrorCode ec;
        const std::size_t waiting = m_Stream.socket().available(ec);
        return !ec && waiting > 0;
    }

    void StartRequest() {
        m_Deadline = std::chrono::steady_clock::now() + m_Options.headerTimeout;
        ReadHeader();
    }

    void ReadHeader() {
        m_Parser.emplace();
        m_Parser->body_limit(m_Options.maxBodyBytes);
        m_Parser->header_limit(kHeaderLimit);
        m_Stream.expires_at(m_Deadline);
        http::async_read_header(
            m_Stream, m_Buffer, *m_Parser,
            [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(ErrorCode ec) {
        m_First = false;
        if (ec) return OnReadError(ec);
        const auto& request = m_Parser->get();
        const auto expect = request[http::field::expect];
        if (beast::iequals(expect, "100-continue")) {
            // Clients that wait for the go-ahead before sending a body get it at once.
            auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                         request.version());
            http::async_write(m_Stream, *go, [self = shared_from_this(), go](ErrorCode error, std::size_t) {
                if (error) return self->Close();
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        m_Stream.expires_at(m_Deadline);
        http::async_read(m_Stream, m_Buffer, *m_Parser,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnBody(ec); });
    }

    void OnBody(ErrorCode ec) {
        if (ec) return OnReadError(ec);
        const auto& request = m_Parser->get();
        std::string client = m_Peer;
        if (m_Shared.resolver.TrustsAnyone()) {
            std::string forwarded;
            const auto [first, last] = request.equal_range("X-Forwarded-For");
            for (auto field = first; field != last; ++field) {
                if (!forwarded.empty()) forwarded += ',';
                forwarded += field->value();
            }
            client = m_Shared.resolver.Resolve(m_Peer, forwarded);
        }
        HttpReply reply =
            m_Worker.pipeline->Handle(request.method_string(), request.target(),
                                      request[http::field::content_type], request.body(), client);
        const unsigned version = request.version();
        const bool keepAlive = request.keep_alive();
        if (reply.delay.count() <= 0 || m_Worker.draining) return Reply(std::move(reply), version, keepAlive);
        // Held back on a timer: the thread goes on serving other connections meanwhile.
        m_Held = true;
        m_Delay.expires_after(reply.delay);
        m_Delay.async_wait(
            [self = shared_from_this(), reply = std::move(reply), version, keepAlive](ErrorCode ec) mutable {
                self->m_Held = false;
                if (ec && !self->m_Worker.draining) return self->Close();
                self->Reply(std::move(reply), version, keepAlive);
            });
    }

    void OnReadError(ErrorCode ec) {
        if (ec == http::error::body_limit) {
            // The rest of the body is never read, so the connection ends after this answer.
            const unsigned version = m_Parser->is_header_done() ? m_Parser->get().version() : 11;
            return Reply(m_Worker.pipeline->TooLarge(), version, false);
        }
        if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            base::LogInfo("request malformed HTTP (", ec.message(), ") status=400");
            return Reply(HttpReply{400, "text/plain; charset=utf-8", "bad request\n", ""}, 11, false);
        }
        Close();  // the peer went away or stayed idle too long
    }

    void Reply(HttpReply reply, unsigned version, bool keepAlive) {
        keepAlive = keepAlive && !m_Worker.draining;
        m_Response = {};
        m_Response.version(version);
        m_Response.result(static_cast<http::status>(reply.status));
        m_Response.set(http::field::content_type, reply.contentType);
        if (!reply.allow.empty()) m_Response.set(http::field::allow, reply.allow);
        m_Response.body() = std::move(reply.body);
        m_Response.keep_alive(keepAlive);
        m_Response.prepare_payload();
        m_Stream.expires_after(kWriteTimeout);
        http::async_write(m_Stream, m_Response,
                          [self = shared_from_this(), keepAlive](ErrorCode ec, std::size_t) {
                              if (ec || !keepAlive) return self->Close();
                              self->WaitForRequest();
                          });
    }

    void Close() { CloseStream(m_Stream); }

    beast::tcp_stream m_Stream;
    asio::steady_timer m_Delay;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    http::response<http::string_body> m_Response;
    Worker& m_Worker;
    const HttpServerOptions& m_Options;
    const SessionShared& m_Shared;
    const std::string m_Peer;
    const std::string m_Group;
    std::chrono::steady_clock::time_point m_Deadline;
    bool m_Registered = false;  // in m_Worker.sessions
    bool m_Idle = false;        // waiting for the next request with nothing of it read
    bool m_First = true;        // the first request's header has not come whole yet
    bool m_Held = false;        // an answer waits on m_Delay
};

// One scraper's connection to the metrics listener, on the metrics loop.
class MetricsSession : public std::enable_shared_from_this<MetricsSession> {
  public:
    // open: the listener's sessions, kept so that stopping can end them.
    MetricsSession(tcp::socket socket, const ServerMetrics& metrics,
                   std::unordered_set<MetricsSession*>& open)
        : m_Stream(std::move(socket)), m_Metrics(metrics), m_Open(open) {
        m_Open.insert(this);
    }
    ~MetricsSession() { m_Open.erase(this); }

    void Read() {
        m_Request = {};
        m_Stream.expires_after(kMetricsTimeout);
        http::async_read(m_Stream, m_Buffer, m_Request,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) {
                             if (ec) return self->Close();
                             self->Answer();
                         });
    }

  private:
    void Answer() {
        const std::string_view target = m_Request.target();
        const bool metrics =
            m_Request.method() == http::verb::get && target.substr(0, target.find('?')) == "/metrics";
        m_Response = {};
        m_Response.version(m_Request.version());
        m_Response.result(metrics ? http::status::ok : http::status::not_found);
        m_Response.set(http::field::content_type,
                       metrics ? "text/plain; version=0.0.4; charset=utf-8" : "text/plain; charset=utf-8");
        m_Response.body() = metrics ? m_Metrics.Render() : "not found\n";
        m_Response.keep_alive(m_Request.keep_alive());
        m_Response.prepare_payload();
        m_Stream.expires_after(kMetricsTimeout);
        http::async_write(m_Stream, m_Response, [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (ec || !self->m_Response.keep_alive()) return self->Close();
            self->Read();
        });
    }

  public:
    void Close() { CloseStream(m_Stream); }

    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    http::request<http::empty_body> m_Request;
    http::response<http::string_body> m_Response;
    const ServerMetrics& m_Metrics;
    std::unordered_set<MetricsSession*>& m_Open;
};

using ReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

// Splits "HOST:PORT" and "[V6]:PORT".
bool SplitListen(const std::string& listen, std::string* host, std::string* port) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) return false;
    *host = listen.substr(0, colon);
    *port = listen.substr(colon + 1);
    if (host->size() >= 2 && host->front() == '[' && host->back() == ']')
        *host = host->substr(1, host->size() - 2);
    return !host->empty() && !port->empty();
}

// Opens, binds and listens; *bound is the address as bound ("[V6]:PORT" for IPv6).
bool Listen(tcp::acceptor& acceptor, asio::io_context& context, const std::string& listen, bool reusePort,
            std::string* bound, std::string* error) {
    std::string host, port;
    if (!SplitListen(listen, &host, &port)) {
        *error = "cannot read listen address " + listen;
        return false;
    }
    ErrorCode ec;
    tcp::resolver resolver(context);
    auto endpoints =
        resolver.resolve(host, port, tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    if (ec || endpoints.empty()) {
        *error = "cannot resolve " + listen + ": " + ec.message();
        return false;
    }
    const tcp::endpoint endpoint = *endpoints.begin();
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec && reusePort) acceptor.set_option(ReusePort(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = "cannot listen on " + listen + ": " + ec.message();
        return false;
    }
    const tcp::endpoint local = acceptor.local_endpoint(ec);
    const std::string address = local.address().to_string();
    *bound = (local.address().is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(local.port());
    return true;
}

}  // namespace

struct HttpServer::Impl {
    HttpServerOptions options;
    protocol::Cipher cipher;
    HandlerFactory factory;
    std::string genericError;
    ClientAddressResolver resolver;
    std::unique_ptr<ConnectionLimits> limits;  // outlives the workers, whose sessions give their counts back
    std::optional<SessionShared> shared;
    // Outlive the loops, whose sessions read and count them.
    ServerMetrics metrics;
    std::unordered_set<MetricsSession*> metricsSessions;  // on the metrics loop only

    // The acceptor has a loop and thread of its own, so that accepting never
    // waits behind a slow request on an I/O thread.
    asio::io_context acceptContext{1};
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::signal_set> signals;
    std::optional<asio::steady_timer> retryTimer;
    std::optional<asio::steady_timer> refusalTimer;  // reports refusals held back from the log
    // A scrape reads figures that may wait on the database, so the metrics
    // listener has a loop and thread of its own too: accepting, draining and
    // signals never wait behind a scrape.
    asio::io_context metricsContext{1};
    std::optional<tcp::acceptor> metricsAcceptor;
    std::optional<asio::steady_timer> metricsRetryTimer;
    std::string metricsBound;
    std::thread metricsThread;
    std::optional<asio::steady_timer> drainTimer;
    std::chrono::steady_clock::time_point drainDeadline;
    bool draining = false;  // on the accept loop only
    std::chrono::milliseconds acceptRetry = kFirstAcceptRetry;
    LogThrottle acceptFailureLog;
    LogThrottle refusalLog;
    bool refusalReportPending = false;
    std::thread acceptThread;
    std::vector<std::unique_ptr<Worker>> workers;
    std::size_t nextWorker = 0;
    int threadCount = 0;
    std::string bound;

    std::mutex joinMutex;
    std::atomic<bool> started{false};
    std::atomic<bool> stopping{false};

    Impl(HttpServerOptions o, protocol::Cipher c, HandlerFactory f)
        : options(std::move(o)),
          cipher(std::move(c)),
          factory(std::move(f)),
          resolver(options.trustedProxies),
          metrics(options.metricCommands) {}

    // Accepts the next connection; the acceptor is closed once draining, so a
    // connection taken just before the drain began is the last one.
    void Accept() {
        if (draining) return;
        Worker& worker = *workers[nextWorker];
        nextWorker = (nextWorker + 1) % workers.size();
        acceptor->async_accept(worker.ioc, [this, &worker](ErrorCode ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || stopping) return;
            if (ec) return draining ? void() : AcceptFailed(ec);
            acceptRetry = kFirstAcceptRetry;
            ErrorCode peerError;
            const tcp::endpoint peer = socket.remote_endpoint(peerError);
            if (peerError) return Accept();  // gone already; the socket closes with it
            const std::string text = peer.address().to_string();
            const std::string address = NormalizeAddress(text).value_or(text);
            const std::string group = AddressGroup(address);
            const auto verdict = limits->Open(group, resolver.IsTrusted(address));
            if (verdict != ConnectionLimits::Verdict::Accepted) {
                Refuse(socket, address, verdict);
                return Accept();
            }
            ErrorCode ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Session>(std::move(socket), worker, *shared, address, group)->Start();
            Accept();
        });
    }

    void AcceptFailed(ErrorCode ec) {
        long long heldBack = 0;
        if (acceptFailureLog.Allow(LogThrottle::Clock::now(), &heldBack)) {
            base::LogWarning(
                "accept failed: ", ec.message(),
                heldBack > 0 ? " (" + std::to_string(heldBack) + " more since the last line)" : "");
        }
        retryTimer->expires_after(acceptRetry);
        acceptRetry = std::min(acceptRetry * 2, kLastAcceptRetry);
        retryTimer->async_wait([this](ErrorCode timerError) {
            if (!timerError && !stopping) Accept();
        });
    }

    // Closed at once with a reset, so a flood of them ties up nothing; one log line a second at most.
    void Refuse(tcp::socket& socket, const std::string& address, ConnectionLimits::Verdict verdict) {
        ErrorCode ignored;
        socket.set_option(asio::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
        metrics.CountRefusal(verdict == ConnectionLimits::Verdict::TooManyFromAddress
                                 ? ServerMetrics::Refusal::AddressFull
                                 : ServerMetrics::Refusal::ServerFull);
        long long heldBack = 0;
        if (refusalLog.Allow(LogThrottle::Clock::now(), &heldBack)) {
            const bool fromAddress = verdict == ConnectionLimits::Verdict::TooManyFromAddress;
            base::LogWarning("connection refused from ", address, ": ",
                             fromAddress ? "that address holds " + std::to_string(limits->PerAddress())
                                         : "the server holds " + std::to_string(limits->Total()),
                             " connections already",
                             heldBack > 0 ? " (" + std::to_string(heldBack) + " more refused before)" : "");
            return;
        }
        if (refusalReportPending) return;
        refusalReportPending = true;
        refusalTimer->expires_after(std::chrono::seconds(1));
        refusalTimer->async_wait([this](ErrorCode timerError) {
            refusalReportPending = false;
            if (timerError || stopping) return;
            const long long held = refusalLog.TakeHeldBack(LogThrottle::Clock::now());
            if (held > 0)
                base::LogWarning("refused ", held, " more connections over the caps in the last second");
        });
    }

    // The first signal drains; a second one (an operator who will not wait) stops at once.
    void WaitForSignal() {
        signals->async_wait([this](ErrorCode ec, int number) {
            if (ec || stopping) return;
            if (draining) {
                base::LogWarning("signal ", number, " again: stopping at once");
                return Shutdown();
            }
            base::LogInfo("signal ", number, ": stopping");
            BeginDrain();
            if (!stopping) WaitForSignal();
        });
    }

    void AcceptMetrics() {
        metricsAcceptor->async_accept(metricsContext, [this](ErrorCode ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || stopping) return;
            if (ec) {
                // Out of descriptors and the like: the game's acceptor logs it; try again soon.
                metricsRetryTimer->expires_after(kLastAcceptRetry);
                metricsRetryTimer->async_wait([this](ErrorCode timerError) {
                    if (!timerError && !stopping) AcceptMetrics();
                });
                return;
            }
            if (metricsSessions.size() >= kMaxMetricsConnections) {
                ErrorCode ignored;
                socket.close(ignored);
            } else {
                std::make_shared<MetricsSession>(std::move(socket), metrics, metricsSessions)->Read();
            }
            AcceptMetrics();
        });
    }

    // Runs on the accept loop. New connections are refused from here on (other
    // processes on the same port take them); each I/O thread closes its idle
    // connections and lets the others finish.
    void BeginDrain() {
        if (stopping || draining) return;
        draining = true;
        ErrorCode ignored;
        if (acceptor) acceptor->close(ignored);
        if (retryTimer) retryTimer->cancel();
        base::LogInfo("draining: accepting no more connections; ", limits->OpenCount(), " open");
        for (auto& worker : workers) {
            Worker* w = worker.get();
            asio::post(w->ioc, [w] {
                w->draining = true;
                // Closing a session takes it out of the set only later, on this thread.
                const std::vector<Session*> open(w->sessions.begin(), w->sessions.end());
                for (Session* session : open) session->Drain();
            });
        }
        drainDeadline = std::chrono::steady_clock::now() + options.drainTimeout;
        drainTimer.emplace(acceptContext);
        PollDrain();
    }

    void PollDrain() {
        const std::size_t open = limits->OpenCount();
        if (open == 0 || std::chrono::steady_clock::now() >= drainDeadline || stopping) {
            if (open == 0) {
                base::LogInfo("drained: every request answered");
            } else {
                base::LogWarning("drain time up: closing ", open, " connections still open");
            }
            return Shutdown();
        }
        drainTimer->expires_after(kDrainPoll);
        drainTimer->async_wait([this](ErrorCode ec) {
            if (!ec) PollDrain();
        });
    }

    // Runs on the accept loop.
    void Shutdown() {
        stopping = true;
        ErrorCode ignored;
        if (acceptor) acceptor->close(ignored);
        if (signals) signals->cancel(ignored);
        if (retryTimer) retryTimer->cancel();
        if (refusalTimer) refusalTimer->cancel();
        if (drainTimer) drainTimer->cancel();
        for (auto& worker : workers) {
            worker->guard.reset();
            worker->ioc.stop();
        }
        if (metricsAcceptor) asio::post(metricsContext, [this] { StopMetrics(); });
    }

    // Runs on the metrics loop: scrapers still connected are let go, so that the loop runs out.
    void StopMetrics() {
        ErrorCode ignored;
        metricsAcceptor->close(ignored);
        metricsRetryTimer->cancel();
        const std::vector<MetricsSession*> scrapers(metricsSessions.begin(), metricsSessions.end());
        for (MetricsSession* scraper : scrapers) scraper->Close();
    }

    static void RunLoop(asio::io_context& ioc, const char* name) {
        for (;;) {
            try {
                ioc.run();
                return;
            } catch (const std::exception& e) {
                base::LogError(name, " loop: ", e.what());
            }
        }
    }
};

HttpServer::HttpServer(HttpServerOptions options, protocol::Cipher cipher, HandlerFactory factory)
    : m_Impl(std::make_unique<Impl>(std::move(options), std::move(cipher), std::move(factory))) {}

HttpServer::~HttpServer() {
    Stop();
    Wait();
}

bool HttpServer::Start(std::string* error) {
    Impl& s = *m_Impl;
    auto fail = [error](std::string text) {
        if (error != nullptr) *error = std::move(text);
        return false;
    };
    if (s.started) return fail("already started");
    s.genericError = RequestPipeline::MakeGenericErrorBody(s.cipher);

    int threads = s.options.ioThreads;
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->handler = s.factory ? s.factory() : nullptr;
        if (!worker->handler) return fail("the request handler could not be made");
        worker->metrics = &s.metrics.AddShard();
        worker->pipeline = std::make_unique<RequestPipeline>(s.cipher, s.options.path, s.genericError,
                                                             *worker->handler, worker->metrics);
        s.workers.push_back(std::move(worker));
    }
    s.threadCount = threads;
    const std::size_t total = s.options.maxConnections > 0
                                  ? s.options.maxConnections
                                  : ConnectionLimits::TotalFor(ConnectionLimits::OpenFileLimit(), threads);
    const std::size_t perAddress = s.options.maxConnectionsPerAddress > 0
                                       ? s.options.maxConnectionsPerAddress
                                       : ConnectionLimits::PerAddressFor(total);
    s.limits = std::make_unique<ConnectionLimits>(total, perAddress);
    s.shared.emplace(SessionShared{s.options, *s.limits, s.resolver});
    ConnectionLimits* limits = s.limits.get();
    s.metrics.AddGauge("stylist_open_connections", "Game connections open now.",
                       [limits] { return static_cast<double>(limits->OpenCount()); });

    std::string why;
    s.acceptor.emplace(s.acceptContext);
    if (!Listen(*s.acceptor, s.acceptContext, s.options.listen, s.options.reusePort, &s.bound, &why))
        return fail(why);
    if (!s.options.metricsListen.empty()) {
        s.metricsAcceptor.emplace(s.metricsContext);
        if (!Listen(*s.metricsAcceptor, s.metricsContext, s.options.metricsListen, false, &s.metricsBound,
                    &why))
            return fail("metrics: " + why);
        s.metricsRetryTimer.emplace(s.metricsContext);
    }

    s.retryTimer.emplace(s.acceptContext);
    s.refusalTimer.emplace(s.acceptContext);
    if (s.options.handleSignals) {
        s.signals.emplace(s.acceptContext, SIGINT, SIGTERM);
        s.WaitForSignal();
    }

    for (auto& worker : s.workers) {
        worker->guard.emplace(worker->ioc.get_executor());
        Worker* w = worker.get();
        w->thread = std::thread([w] { Impl::RunLoop(w->ioc, "I/O"); });
    }
    s.Accept();
    s.acceptThread = std::thread([&s] { Impl::RunLoop(s.acceptContext, "accept"); });
    if (s.metricsAcceptor) {
        s.AcceptMetrics();
        s.metricsThread = std::thread([&s] { Impl::RunLoop(s.metricsContext, "metrics"); });
    }
    s.started = true;
    return true;
}

std::string HttpServer::BoundAddress() const {
    return m_Impl->bound;
}

std::string HttpServer::MetricsAddress() const {
    return m_Impl->metricsBound;
}

ServerMetrics& HttpServer::Metrics() {
    return m_Impl->metrics;
}

int HttpServer::IoThreads() const {
    return static_cast<int>(m_Impl->workers.size());
}

std::size_t HttpServer::MaxConnections() const {
    return m_Impl->limits ? m_Impl->limits->Total() : 0;
}

std::size_t HttpServer::MaxConnectionsPerAddress() const {
    return m_Impl->limits ? m_Impl->limits->PerAddress() : 0;
}

void HttpServer::Wait() {
    Impl& s = *m_Impl;
    std::lock_guard lock(s.joinMutex);
    if (s.acceptThread.joinable()) s.acceptThread.join();
    if (s.metricsThread.joinable()) s.metricsThread.join();
    for (auto& worker : s.workers) {
        if (worker->thread.joinable()) worker->thread.join();
    }
    // Dropping the loops ends the connections still waiting on them.
    if (s.stopping) s.workers.clear();
}

void HttpServer::Drain() {
    Impl& s = *m_Impl;
    if (!s.started || s.stopping) return;
    asio::post(s.acceptContext, [&s] { s.BeginDrain(); });
}

void HttpServer::Stop() {
    Impl& s = *m_Impl;
    if (!s.started || s.stopping.exchange(true)) return;
    asio::post(s.acceptContext, [&s] { s.Shutdown(); });
}

}  // namespace server
