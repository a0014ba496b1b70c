#pragma once
// Posting a form with one field, polled on the loop (the app never blocks on it).

#include <cstdint>
#include <string>

namespace engine {

using HttpHandle = std::uint64_t;
inline constexpr HttpHandle kNoHttpRequest = 0;

struct HttpResult {
    enum class State { Pending, Done, Failed };
    State state = State::Pending;
    // HTTP status when an answer arrived (also for error statuses), else 0.
    int status = 0;
    // The answer body as text, also on failure when the server sent one.
    std::string body;
    // Why it failed (connection refused, timeout ...), for the developer log.
    std::string error;
};

class Http {
  public:
    virtual ~Http() = default;
    // Starts posting `field`=`value` (form-encoded) to `url`; returns a handle to poll.
    virtual HttpHandle PostForm(const std::string& url, const std::string& field, const std::string& value,
                                double timeoutSeconds) = 0;
    // The state of a request; a finished request is forgotten once polled as Done or Failed.
    virtual HttpResult Poll(HttpHandle handle) = 0;
    virtual void Cancel(HttpHandle handle) = 0;
    // Called once a frame by the app: moves transfers on.
    virtual void Update() {}
};

}  // namespace engine
