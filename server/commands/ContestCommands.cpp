#include "server/commands/ContestCommands.h"

#include <vector>

#include "protocol/Answer.h"
#include "server/commands/ContestSeasons.h"
#include "server/rules/TextRules.h"

namespace server {

Answer ContestCommands::GetContestCostume(const CommandContext& context, const AccountRecord& user,
                                          const Request& request) {
    // The video cannot be checked from here; a round after one skips the vote lock and
    // sets none, so such rounds are held to a daily number and an interval instead.
    const std::string* videoText = request.Get("VoteAds");
    const std::optional<ContestSeasonRecord> season =
        ContestSeasons::Current(context.store, context.rules, context.economy, context.Seconds());
    if (!season) return StoreFailure(user.id);
    ContestRoundInput input;
    input.size = kRoundSize;
    input.video = videoText != nullptr && *videoText == "1";
    input.now = context.Seconds();
    input.season = season->number;
    input.videoPerDay = context.economy.voteVideoRoundsPerDay;
    input.videoIntervalSeconds = context.economy.voteVideoRoundIntervalSeconds;
    std::vector<ContestEntryRecord> entries;
    ContestRoundRefusal refusal;
    switch (context.store.DealContestRound(user.id, input, &entries, &refusal)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return RefusedRound(request, user.id, refusal, input.now);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    for (const ContestEntryRecord& entry : entries) {
        payload.Record({std::to_string(entry.id), entry.nickName, entry.costume, std::to_string(entry.userId),
                        std::to_string(entry.likes)});
    }
    return Reply(request, "1", payload.Text(), user.id);
}

Answer ContestCommands::RefusedRound(const Request& request, long long userId,
                                     const ContestRoundRefusal& refusal, long long now) {
    int code = kTextVoteLock;
    if (refusal.reason == ContestRoundRefusal::Reason::VideoDaily) code = kTextVideoRoundsDaily;
    if (refusal.reason == ContestRoundRefusal::Reason::VideoInterval) code = kTextVideoRoundInterval;
    const long long wait = refusal.waitUntil > now ? refusal.waitUntil - now : 0;
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(code), std::to_string(wait)});
    return Reply(request, "2", payload.Text(), userId);
}

Answer ContestCommands::ContestVote(const CommandContext& context, const AccountRecord& user,
                                    const Request& request) {
    // "voterank" is the client's view; the rank answered is worked out from the round as dealt.
    const std::string* idText = request.Get("voteid");
    const std::string* ownerText = request.Get("voteUserID");
    const std::optional<long long> entryId = idText ? ParseInt64(*idText) : std::nullopt;
    const std::optional<long long> ownerId = ownerText ? ParseInt64(*ownerText) : std::nullopt;
    if (!entryId || !ownerId || *entryId <= 0) return Reply(request, "0", "", user.id);
    const std::optional<ContestSeasonRecord> season =
        ContestSeasons::Current(context.store, context.rules, context.economy, context.Seconds());
    if (!season) return StoreFailure(user.id);
    ContestVoteInput input;
    input.season = season->number;
    input.entryId = *entryId;
    input.ownerId = *ownerId;
    input.now = context.Seconds();
    input.lockEnd = context.Seconds() + context.economy.voteLockSeconds;
    ContestVoteOutcome outcome;
    switch (context.store.VoteContest(user.id, input, &outcome)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::NotFound:
            return Reply(request, "0", "", user.id);
        case StoreStatus::Refused:
            return Reply(request, "2", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    // A round dealt in a season that has closed since counts nothing; the result code
    // names the text that says so, and the jewels and the lock stay as they are.
    const int result = outcome.staleSeason ? kTextSeasonEnded - kTextVoteResultBase : outcome.rank;
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(*entryId), std::to_string(outcome.jewelsAfter),
                    std::to_string(outcome.voteLockEnd), std::to_string(result)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer ContestCommands::ContestRanking(const CommandContext& context, const AccountRecord& user,
                                       const Request& request) {
    const std::optional<ContestSeasonRecord> season =
        ContestSeasons::Current(context.store, context.rules, context.economy, context.Seconds());
    if (!season) return StoreFailure(user.id);
    std::vector<ContestEntryRecord> leaders;
    if (context.store.ContestRanking(season->number, kRankingSize, &leaders) != StoreStatus::Ok)
        return StoreFailure(user.id);
    ContestSeasonRecord last;
    ContestEntryRecord winner;
    const StoreStatus lastStatus = context.store.LastContestWinner(&last, &winner);
    if (lastStatus != StoreStatus::Ok && lastStatus != StoreStatus::NotFound) return StoreFailure(user.id);
    const bool hasWinner = lastStatus == StoreStatus::Ok && winner.id != 0;

    // The fields an older client reads come first; the season and the house mark
    // follow, and the first record also names the last finished season's winner.
    // With no entries, one record stands for the season: its costume "-" is no
    // outfit, so an older client skips it.
    if (leaders.empty()) leaders.push_back(ContestEntryRecord{0, 0, "", "-", 0, false});
    protocol::PayloadBuilder payload;
    for (std::size_t i = 0; i < leaders.size(); ++i) {
        const ContestEntryRecord& entry = leaders[i];
        std::vector<std::string> fields = {entry.nickName,
                                           entry.costume,
                                           std::to_string(entry.likes),
                                           std::to_string(season->number),
                                           std::to_string(season->endsAt),
                                           entry.house ? "1" : "0"};
        if (i == 0 && hasWinner) {
            fields.insert(fields.end(), {std::to_string(last.number), winner.nickName, winner.costume,
                                         std::to_string(winner.likes)});
        } else if (i == 0) {
            fields.insert(fields.end(), {"0", "", "", "0"});
        }
        payload.Record(fields);
    }
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
