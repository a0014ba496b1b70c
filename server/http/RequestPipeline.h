#pragma once
// Everything between an HTTP request and its answer, without the sockets:
// path and method checks, the form field, Base64, the cipher, the JSON
// record, the command handler and the enciphered answer line. One pipeline
// per I/O thread; it is not shared between threads.
//
// GET /healthz answers 200 while the handler can reach its database and 503
// otherwise, for a load balancer; it is no game command and is never counted
// or held back like one.

#include <chrono>
#include <string>
#include <string_view>

#include "protocol/Cipher.h"
#include "server/core/JsonRequest.h"
#include "server/core/RequestHandler.h"
#include "server/metrics/ServerMetrics.h"

namespace server {

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string allow;                   // the Allow header of a 405
    std::chrono::milliseconds delay{0};  // sent only after this long
};

class RequestPipeline {
  public:
    // `genericError` is the enciphered generic error body, made once at start.
    // metrics: this thread's shard, or null to count nothing.
    RequestPipeline(const protocol::Cipher& cipher, std::string path, const std::string& genericError,
                    RequestHandler& handler, ServerMetrics::Shard* metrics = nullptr);

    // contentType is empty when the request has none; clientAddress is who sent it.
    HttpReply Handle(std::string_view method, std::string_view target, std::string_view contentType,
                     std::string_view body, const std::string& clientAddress = {});

    // The answer to a body over the size limit (the front stops reading it).
    HttpReply TooLarge();

    // The enciphered generic error, the same bytes for every refused body.
    static std::string MakeGenericErrorBody(const protocol::Cipher& cipher);

    static constexpr std::string_view kHealthPath = "/healthz";

  private:
    // What a request came to, for the metrics.
    struct Outcome {
        std::string command{kNoCommand};
        std::string result;
    };
    HttpReply Serve(std::string_view method, std::string_view path, std::string_view contentType,
                    std::string_view body, const std::string& clientAddress, Outcome* outcome);
    HttpReply Health();
    HttpReply Refuse(const char* why, long long micros);
    std::string m_Path;
    const protocol::Cipher& m_Cipher;
    const std::string& m_GenericError;
    RequestHandler& m_Handler;
    ServerMetrics::Shard* m_Metrics;
    JsonRequestParser m_Parser;
};

}  // namespace server
