#pragma once
// "getcontestcostume", "contestvote" and "contestranking".

#include "server/commands/CommandContext.h"

namespace server {

class ContestCommands {
  public:
    static constexpr int kRoundSize = 4;    // entries dealt for one vote
    static constexpr int kRankingSize = 3;  // places the ranking shows

    static Answer GetContestCostume(const CommandContext& context, const AccountRecord& user,
                                    const Request& request);
    static Answer ContestVote(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer ContestRanking(const CommandContext& context, const AccountRecord& user,
                                 const Request& request);
};

}  // namespace server
