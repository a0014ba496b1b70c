#pragma once
// "adsreward": the dressing room's free-jewel video.

#include "server/commands/CommandContext.h"

namespace server {

class AdsCommands {
  public:
    // Text codes of the two refusals, shown by the client: the day's videos are used up,
    // or the last one was too recent.
    static constexpr int kDailyLimitText = 213;
    static constexpr int kTooSoonText = 214;

    static Answer AdsReward(const CommandContext& context, const AccountRecord& user, const Request& request);
};

}  // namespace server
