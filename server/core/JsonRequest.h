#pragma once
// Reads the deciphered request text: one flat JSON object whose members are
// all texts, with a non-empty "select". Anything else is refused, so the
// commands only ever see well-formed text fields.

#include <memory>
#include <optional>
#include <string_view>

#include "server/core/RequestHandler.h"

namespace server {

class JsonRequestParser {
  public:
    JsonRequestParser();
    ~JsonRequestParser();
    JsonRequestParser(const JsonRequestParser&) = delete;
    JsonRequestParser& operator=(const JsonRequestParser&) = delete;

    // nullopt for text that is not UTF-8, not JSON, not an object, holds a
    // member that is not a text or appears twice, or lacks "select".
    // *why (optional) gets a short reason for the server's own log.
    std::optional<Request> Parse(std::string_view text, const char** why = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;  // keeps the parser's buffers between requests
};

}  // namespace server
