#include "client/app/AnswerResult.h"

#include "client/app/GameTexts.h"

namespace stylist {

bool AcceptAnswer(std::string_view result) {
    if (IsResultRefused(result)) QueueMessage("");
    return IsResultOk(result);
}

}  // namespace stylist
