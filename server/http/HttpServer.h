#pragma once
// The HTTP front: one listening socket, a pool of I/O threads each with its
// own event loop, request handler and pipeline, asynchronous keep-alive
// connections and TCP_NODELAY. The socket library stays inside the .cpp.
//
// Draining (SIGTERM, or Drain()) stops accepting, closes the connections that
// wait idle between requests and lets every request already begun finish and
// be answered (with "Connection: close"), for at most drainTimeout; then the
// server stops. With reusePort several processes listen on one port, so the
// others go on serving while one drains.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Cipher.h"
#include "server/core/RequestHandler.h"
#include "server/metrics/ServerMetrics.h"

namespace server {

using HandlerFactory = std::function<std::unique_ptr<RequestHandler>()>;

struct HttpServerOptions {
    std::string listen = "127.0.0.1:8461";  // HOST:PORT (IPv6 as [ADDR]:PORT); port 0 picks a free one
    std::string path = "/api";
    std::size_t maxBodyBytes = 16384;
    int ioThreads = 0;                      // 0: one per core
    bool handleSignals = false;             // drain on SIGINT and SIGTERM
    bool reusePort = false;                 // SO_REUSEPORT: other processes may listen on the same port
    std::chrono::seconds drainTimeout{10};  // requests in flight get this long to finish when draining
    // A second listener for the operator, serving GET /metrics (Prometheus text
    // format) from a thread of its own; empty: none.
    std::string metricsListen;
    std::vector<std::string> metricCommands;  // command names with a label of their own
    std::chrono::seconds idleTimeout{60};     // an idle keep-alive connection is closed after this
    // A connection is closed unless each whole request arrives within this of
    // its start (of the connection, for the first request).
    std::chrono::seconds headerTimeout{10};
    std::size_t maxConnections = 0;            // open at once; 0: sized from the open-file limit
    std::size_t maxConnectionsPerAddress = 0;  // from one client address; 0: sized from maxConnections
    std::vector<std::string> trustedProxies;   // peers whose X-Forwarded-For names the client
};

class HttpServer {
  public:
    HttpServer(HttpServerOptions options, protocol::Cipher cipher, HandlerFactory factory);
    ~HttpServer();  // stops and joins
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Makes one handler per I/O thread, binds, and starts serving in the
    // background. False (with *error set) when the address cannot be used or a
    // handler cannot be made.
    bool Start(std::string* error);
    // The address actually bound, "127.0.0.1:PORT" (the real port when 0 was asked).
    std::string BoundAddress() const;
    int IoThreads() const;
    // The metrics listener's address, like BoundAddress; empty without one.
    std::string MetricsAddress() const;
    // The server's figures; other parts add their readings before Start.
    ServerMetrics& Metrics();
    // The connection caps in force (known after Start).
    std::size_t MaxConnections() const;
    std::size_t MaxConnectionsPerAddress() const;
    // Blocks until the server has stopped: Stop(), or a drain (Drain() or,
    // with handleSignals, SIGINT or SIGTERM) that has ended.
    void Wait();
    // Starts draining; safe from any thread, more than once.
    void Drain();
    // Stops accepting and ends every connection; safe from any thread, more than once.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace server
