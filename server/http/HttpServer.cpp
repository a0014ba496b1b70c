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

// One I/O thread: its own event loop, handler (with its database connection)
// and pipeline. Connections are handed to workers in turn by the acceptor.
struct Worker {
    asio::io_context ioc{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::unique_ptr<RequestHandler> handler;
    std::unique_ptr<RequestPipeline> pipeline;
    std::thread thread;
};

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, Worker& worker, const HttpServerOptions& options)
        : m_Stream(std::move(socket)), m_Worker(worker), m_Options(options) {}

    void Start() {
        asio::dispatch(m_Stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
    }

  private:
    void ReadHeader() {
        m_Parser.emplace();
        m_Parser->body_limit(m_Options.maxBodyBytes);
        m_Parser->header_limit(kHeaderLimit);
        m_Stream.expires_after(m_Options.idleTimeout);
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
        m_Stream.expires_after(m_Options.idleTimeout);
        http::async_read(m_Stream, m_Buffer, *m_Parser,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnBody(ec); });
    }

    void OnBody(ErrorCode ec) {
        if (ec) return OnReadError(ec);
        const auto& request = m_Parser->get();
        HttpReply reply = m_Worker.pipeline->Handle(request.method_string(), request.target(),
                                                    request[http::field::content_type], request.body());
        Reply(std::move(reply), request.version(), request.keep_alive());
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
                              self->ReadHeader();
                          });
    }

    void Close() {
        ErrorCode ignored;
        m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_Stream.socket().close(ignored);
    }

    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    http::response<http::string_body> m_Response;
    Worker& m_Worker;
    const HttpServerOptions& m_Options;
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

    // The acceptor has a loop and thread of its own, so that accepting never
    // waits behind a slow request on an I/O thread.
    asio::io_context acceptContext{1};
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::signal_set> signals;
    std::optional<asio::steady_timer> retryTimer;
    std::thread acceptThread;
    std::vector<std::unique_ptr<Worker>> workers;
    std::size_t nextWorker = 0;
    int threadCount = 0;
    std::string bound;

    std::mutex joinMutex;
    std::atomic<bool> started{false};
    std::atomic<bool> stopping{false};

    Impl(HttpServerOptions o, protocol::Cipher c, HandlerFactory f)
        : options(std::move(o)), cipher(std::move(c)), factory(std::move(f)) {}

    void Accept() {
        Worker& worker = *workers[nextWorker];
        nextWorker = (nextWorker + 1) % workers.size();
        acceptor->async_accept(worker.ioc, [this, &worker](ErrorCode ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || stopping) return;
            if (ec) {
                // Out of descriptors and the like: wait a little instead of spinning.
                base::LogWarning("accept failed: ", ec.message());
                retryTimer->expires_after(std::chrono::milliseconds(100));
                retryTimer->async_wait([this](ErrorCode timerError) {
                    if (!timerError && !stopping) Accept();
                });
                return;
            }
            ErrorCode ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Session>(std::move(socket), worker, options)->Start();
            Accept();
        });
    }

    // Runs on the accept loop.
    void Shutdown() {
        stopping = true;
        ErrorCode ignored;
        if (acceptor) acceptor->close(ignored);
        if (signals) signals->cancel(ignored);
        if (retryTimer) retryTimer->cancel();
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
