#pragma once
// The plain request/answer interface between the HTTP front and the game
// commands. The front deciphers and parses a request into a Request, hands it
// to a RequestHandler and enciphers the Answer it gets back. Each I/O thread
// owns its own handler (and with it its own database connection).

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct Request {
    std::string select;  // the command name
    // Every member of the request object, in the order received ("select" included).
    std::vector<std::pair<std::string, std::string>> fields;
    // The client's address as the front worked it out (empty when no front is involved).
    std::string clientAddress;

    const std::string* Get(std::string_view key) const {
        for (const auto& [name, value] : fields) {
            if (name == key) return &value;
        }
        return nullptr;
    }
};

struct Answer {
    std::string
        command;  // normally the command asked; "error", "banuser", "hackbantime" or "keyerror" otherwise
    std::string result;   // "1" success, "0" empty message, "2" nothing, or a command's own code
    std::string payload;  // records each ended by '&', fields separated by '`'
    // Filled by the handler for the request log: the account the request was for, or -1.
    long long userId = -1;
    // The front sends the answer only after this long, on a timer, so no thread waits for it.
    std::chrono::milliseconds delay{0};
};

class RequestHandler {
  public:
    virtual ~RequestHandler() = default;
    // Never throws: every failure becomes an answer.
    virtual Answer Handle(const Request& request) = 0;
    // Whether this handler can reach what it serves from (its database
    // connection), for the load balancer's health check. Cheap; never throws.
    virtual bool Healthy() { return true; }
};

}  // namespace server
