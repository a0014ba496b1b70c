#pragma once
// The result code that opens every answer. "0", "1" and "2" mean the same
// for every command; other codes are the command's own.

#include <string_view>

namespace stylist {

inline constexpr std::string_view kResultRefused = "0";  // refused: a plain message with an empty text
inline constexpr std::string_view kResultOk = "1";       // done: the payload holds the records
inline constexpr std::string_view kResultNothing = "2";  // nothing to show

inline bool IsResultOk(std::string_view result) {
    return result == kResultOk;
}
inline bool IsResultRefused(std::string_view result) {
    return result == kResultRefused;
}

// The rule most answers follow: true for "1", so the handler goes on; "0"
// queues a plain message with an empty text; any other result does nothing.
bool AcceptAnswer(std::string_view result);
// The same, for commands whose refusal may say why: a "0" answer whose first
// record is a text code shows that code's text (an empty one when it is not).
bool AcceptAnswer(std::string_view result, std::string_view payload);

}  // namespace stylist
