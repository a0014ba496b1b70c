#pragma once
// The answer to a reward the jewel cap holds back: the error answer with the
// player's text, which the client shows whatever command it asked. The reward
// itself stays (the mail in the mailbox, the job to collect).

#include "server/commands/CommandContext.h"

namespace server {

inline Answer JewelLimitAnswer(const CommandContext& context, long long userId) {
    return Answer{"error", "0", context.rules.JewelLimitText(), userId};
}

}  // namespace server
