#pragma once
// The rates the game holds its clients to, one set for the whole process and
// shared by every I/O thread's handler. They live in memory: a restart
// forgets them, and several processes count each on their own.

#include <string>

#include "server/core/ServerSettings.h"
#include "server/limits/KeyFailureGuard.h"
#include "server/limits/WindowCounter.h"

namespace server {

class RateLimits {
  public:
    explicit RateLimits(const RateLimitSettings& settings)
        : newAccounts(settings.newAccountsPerAddressPerHour, 3600),
          friendCodeRewards(settings.friendCodeRewardsPerDay, 24 * 3600),
          keyFailures(settings.keyFailuresBeforeDelay, settings.keyFailureDelaySeconds),
          transferCodeFailures(settings.keyFailuresBeforeDelay, settings.keyFailureDelaySeconds,
                               "transfer codes") {}

    WindowCounter newAccounts;        // keyed by the client's address group
    WindowCounter friendCodeRewards;  // keyed by the friend code, which names its owner
    KeyFailureGuard keyFailures;
    // Wrong account transfer codes, keyed by the address alone (account 0): a
    // code names no account until it is right.
    KeyFailureGuard transferCodeFailures;
};

}  // namespace server
