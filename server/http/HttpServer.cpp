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

// One I/O thread: its own event loop, handler (with its database connection)
// and pipeline. Connections are handed to workers in turn by the acceptor.
struct Worker {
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
    ~Session() { m_Shared.limits.Close(m_Group); }

    void Start() {
        m_Deadline = std::chrono::steady_clock::now() + m_Options.headerTimeout;
        asio::dispatch(m_Stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
    }

  private:
    // Between requests a kept-alive connection may stay idle; once the next
    // request begins, all of it must arrive within the header timeout.
    void WaitForRequest() {
        if (m_Buffer.size() > 0) return StartRequest();
        m_Stream.expires_after(m_Options.idleTimeout);
        m_Stream.async_read_some(m_Buffer.prepare(kHeaderLimit),
                                 [self = shared_from_this()](ErrorCode ec, std::size_t got) {
                                     if (ec) return self->Close();
                                     self->m_Buffer.commit(got);
                                     self->StartRequest();
                                 });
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
        if (reply.delay.count() <= 0) return Reply(std::move(reply), version, keepAlive);
        // Held back on a timer: the thread goes on serving other connections meanwhile.
        m_Delay.expires_after(reply.delay);
        m_Delay.async_wait(
            [self = shared_from_this(), reply = std::move(reply), version, keepAlive](ErrorCode ec) mutable {
                if (ec) return self->Close();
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

    void Close() {
        ErrorCode ignored;
        m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_Stream.socket().close(ignored);
    }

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
};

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

}  // namespace

struct HttpServer::Impl {
    HttpServerOptions options;
    protocol::Cipher cipher;
    HandlerFactory factory;
    std::string genericError;
    ClientAddressResolver resolver;
    std::unique_ptr<ConnectionLimits> limits;  // outlives the workers, whose sessions give their counts back
    std::optional<SessionShared> shared;

    // The acceptor has a loop and thread of its own, so that accepting never
    // waits behind a slow request on an I/O thread.
    asio::io_context acceptContext{1};
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::signal_set> signals;
    std::optional<asio::steady_timer> retryTimer;
    std::optional<asio::steady_timer> refusalTimer;  // reports refusals held back from the log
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
          resolver(options.trustedProxies) {}

    void Accept() {
        Worker& worker = *workers[nextWorker];
        nextWorker = (nextWorker + 1) % workers.size();
        acceptor->async_accept(worker.ioc, [this, &worker](ErrorCode ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || stopping) return;
            if (ec) return AcceptFailed(ec);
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

    // Runs on the accept loop.
    void Shutdown() {
        stopping = true;
        ErrorCode ignored;
        if (acceptor) acceptor->close(ignored);
        if (signals) signals->cancel(ignored);
        if (retryTimer) retryTimer->cancel();
        if (refusalTimer) refusalTimer->cancel();
        for (auto& worker : workers) {
            worker->guard.reset();
            worker->ioc.stop();
        }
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
        worker->pipeline =
            std::make_unique<RequestPipeline>(s.cipher, s.options.path, s.genericError, *worker->handler);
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

    std::string host, port;
    if (!SplitListen(s.options.listen, &host, &port))
        return fail("cannot read listen address " + s.options.listen);
    ErrorCode ec;
    tcp::resolver resolver(s.acceptContext);
    auto endpoints =
        resolver.resolve(host, port, tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    if (ec || endpoints.empty()) return fail("cannot resolve " + s.options.listen + ": " + ec.message());
    const tcp::endpoint endpoint = *endpoints.begin();

    s.acceptor.emplace(s.acceptContext);
    s.acceptor->open(endpoint.protocol(), ec);
    if (!ec) s.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor->bind(endpoint, ec);
    if (!ec) s.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen on " + s.options.listen + ": " + ec.message());
    const tcp::endpoint local = s.acceptor->local_endpoint(ec);
    const std::string address = local.address().to_string();
    s.bound = (local.address().is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(local.port());

    s.retryTimer.emplace(s.acceptContext);
    s.refusalTimer.emplace(s.acceptContext);
    if (s.options.handleSignals) {
        s.signals.emplace(s.acceptContext, SIGINT, SIGTERM);
        s.signals->async_wait([&s](ErrorCode signalError, int number) {
            if (signalError) return;
            base::LogInfo("signal ", number, ": stopping");
            s.Shutdown();
        });
    }

    for (auto& worker : s.workers) {
        worker->guard.emplace(worker->ioc.get_executor());
        Worker* w = worker.get();
        w->thread = std::thread([w] { Impl::RunLoop(w->ioc, "I/O"); });
    }
    s.Accept();
    s.acceptThread = std::thread([&s] { Impl::RunLoop(s.acceptContext, "accept"); });
    s.started = true;
    return true;
}

std::string HttpServer::BoundAddress() const {
    return m_Impl->bound;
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
    for (auto& worker : s.workers) {
        if (worker->thread.joinable()) worker->thread.join();
    }
    // Dropping the loops ends the connections still waiting on them.
    if (s.stopping) s.workers.clear();
}

void HttpServer::Stop() {
    Impl& s = *m_Impl;
    if (!s.started || s.stopping.exchange(true)) return;
    asio::post(s.acceptContext, [&s] { s.Shutdown(); });
}

}  // namespace server
