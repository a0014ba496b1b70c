#pragma once
// What every command handler works with, and the small helpers for answers.

#include <cmath>
#include <string>

#include "server/core/GenericError.h"
#include "server/core/RequestHandler.h"
#include "server/core/ServerSettings.h"
#include "server/limits/RateLimits.h"
#include "server/rules/GameRules.h"
#include "server/store/Store.h"

namespace server {

struct CommandContext {
    Store& store;
    const GameRules& rules;
    const EconomySettings& economy;
    double now = 0;                // server time in seconds since 1970, with a fraction
    RateLimits* limits = nullptr;  // none when the service runs without a front (tools, tests)

    long long Seconds() const { return static_cast<long long>(std::floor(now)); }
};

inline Answer Reply(const Request& request, std::string result, std::string payload, long long userId) {
    return Answer{request.select, std::move(result), std::move(payload), userId};
}

// A database failure: the generic error, so the client shows a message and nothing half-done is claimed.
inline Answer StoreFailure(long long userId) {
    Answer answer = GenericErrorAnswer();
    answer.userId = userId;
    return answer;
}

}  // namespace server
