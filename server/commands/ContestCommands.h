#pragma once
// "getcontestcostume", "contestvote" and "contestranking".

#include "server/commands/CommandContext.h"

namespace server {

class ContestCommands {
  public:
    static constexpr int kRoundSize = 4;    // entries dealt for one vote
    static constexpr int kRankingSize = 3;  // places the ranking shows

    // Text codes of the client's table that refusals name.
    static constexpr int kTextVoteResultBase = 132;      // the vote answer's code c shows text 132 + c
    static constexpr int kTextSeasonEnded = 160;         // a vote on a round of a closed season
    static constexpr int kTextVoteLock = 161;            // the vote lock runs; the wait follows
    static constexpr int kTextVideoRoundsDaily = 162;    // today's video rounds are used up
    static constexpr int kTextVideoRoundInterval = 163;  // a video round came too soon

    static Answer GetContestCostume(const CommandContext& context, const AccountRecord& user,
                                    const Request& request);
    static Answer ContestVote(const CommandContext& context, const AccountRecord& user,
                              const Request& request);
    static Answer ContestRanking(const CommandContext& context, const AccountRecord& user,
                                 const Request& request);

  private:
    // "2" with one record: the text code and the seconds until a round may be dealt.
    static Answer RefusedRound(const Request& request, long long userId, const ContestRoundRefusal& refusal,
                               long long now);
};

}  // namespace server
