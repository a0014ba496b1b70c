#include "client/app/AnswerResult.h"

#include "base/Strings.h"
#include "client/app/GameTexts.h"

namespace stylist {

bool AcceptAnswer(std::string_view result) {
    if (IsResultRefused(result)) QueueMessage("");
    return IsResultOk(result);
}

bool AcceptAnswer(std::string_view result, std::string_view payload) {
    if (!IsResultRefused(result)) return IsResultOk(result);
    // "CODE&": the first field of the first record names the refusal's text.
    const std::string_view first = payload.substr(0, payload.find_first_of("&`"));
    const std::optional<int> code = base::ParseNumber<int>(first);
    QueueMessage(code ? GameText(*code) : std::string());
    return false;
}

}  // namespace stylist
