#pragma once
// "startalba" and "endalba": part-time jobs, timed from the job table and paid
// on collection. The job's length, pay, open points and reward item come from
// the table, never from the request.

#include "server/commands/CommandContext.h"

namespace server {

class JobCommands {
  public:
    static constexpr int kDailyLimit = 10;
    // A collection after a rewarded video pays this many times the plain pay.
    static constexpr int kVideoMultiplier = 3;
    // Each collection moves the job's counter this far; at the goal the reward item is granted.
    static constexpr int kProgressStep = 10;
    static constexpr int kProgressGoal = 100;

    static Answer StartAlba(const CommandContext& context, const AccountRecord& user, const Request& request);
    static Answer EndAlba(const CommandContext& context, const AccountRecord& user, const Request& request);

    // The daily count the login answer reports: 0 once the day has turned.
    static int TodayAlbaCnt(const CommandContext& context, const AccountRecord& user);

  private:
    // The user's point total as the client counts it: the points of every owned item slot.
    static bool PointTotal(const CommandContext& context, const AccountRecord& user, long long* total);
};

}  // namespace server
