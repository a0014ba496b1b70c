#pragma once
// Everything between an HTTP request and its answer, without the sockets:
// path and method checks, the form field, Base64, the cipher, the JSON
// record, the command handler and the enciphered answer line. One pipeline
// per I/O thread; it is not shared between threads.

#include <chrono>
#include <string>
#include <string_view>

#include "protocol/Cipher.h"
#include "server/core/JsonRequest.h"
#include "server/core/RequestHandler.h"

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
    RequestPipeline(const protocol::Cipher& cipher, std::string path, const std::string& genericError,
                    RequestHandler& handler);

    // contentType is empty when the request has none; clientAddress is who sent it.
    HttpReply Handle(std::string_view method, std::string_view target, std::string_view contentType,
                     std::string_view body, const std::string& clientAddress = {});

    // The answer to a body over the size limit (the front stops reading it).
    HttpReply TooLarge();

    // The enciphered generic error, the same bytes for every refused body.
    static std::string MakeGenericErrorBody(const protocol::Cipher& cipher);

  private:
    HttpReply Refuse(const char* why, long long micros);
    std::string m_Path;
    const protocol::Cipher& m_Cipher;
    const std::string& m_GenericError;
    RequestHandler& m_Handler;
    JsonRequestParser m_Parser;
};

}  // namespace server
