#pragma once
// The HTTP front: one listening socket, a pool of I/O threads each with its
// own event loop, request handler and pipeline, asynchronous keep-alive
// connections and TCP_NODELAY. The socket library stays inside the .cpp.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Cipher.h"
#include "server/core/RequestHandler.h"

namespace server {

using HandlerFactory = std::function<std::unique_ptr<RequestHandler>()>;

struct HttpServerOptions {
    std::string listen = "127.0.0.1:8461";  // HOST:PORT (IPv6 as [ADDR]:PORT); port 0 picks a free one
    std::string path = "/api";
    std::size_t maxBodyBytes = 16384;
    int ioThreads = 0;                     // 0: one per core
    bool handleSignals = false;            // stop on SIGINT and SIGTERM
    std::chrono::seconds idleTimeout{60};  // an idle keep-alive connection is closed after this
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
    // The connection caps in force (known after Start).
    std::size_t MaxConnections() const;
    std::size_t MaxConnectionsPerAddress() const;
    // Blocks until Stop() or, with handleSignals, SIGINT or SIGTERM.
    void Wait();
    // Stops accepting and ends every connection; safe from any thread, more than once.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace server
