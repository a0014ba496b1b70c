#include "server/commands/ContestCommands.h"

#include <vector>

#include "protocol/Answer.h"
#include "server/rules/TextRules.h"

namespace server {

Answer ContestCommands::GetContestCostume(const CommandContext& context, const AccountRecord& user,
                                          const Request& request) {
    // The video cannot be checked from here; a round after one only skips the lock and sets none.
    const std::string* videoText = request.Get("VoteAds");
    ContestRoundInput input;
    input.size = kRoundSize;
    input.video = videoText != nullptr && *videoText == "1";
    input.now = context.Seconds();
    std::vector<ContestEntryRecord> entries;
    switch (context.store.DealContestRound(user.id, input, &entries)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return Reply(request, "2", "", user.id);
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

Answer ContestCommands::ContestVote(const CommandContext& context, const AccountRecord& user,
                                    const Request& request) {
    // "voterank" is the client's view; the rank answered is worked out from the round as dealt.
    const std::string* idText = request.Get("voteid");
    const std::string* ownerText = request.Get("voteUserID");
    const std::optional<long long> entryId = idText ? ParseInt64(*idText) : std::nullopt;
    const std::optional<long long> ownerId = ownerText ? ParseInt64(*ownerText) : std::nullopt;
    if (!entryId || !ownerId || *entryId <= 0) return Reply(request, "0", "", user.id);
    ContestVoteInput input;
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
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(*entryId), std::to_string(outcome.jewelsAfter),
                    std::to_string(outcome.voteLockEnd), std::to_string(outcome.rank)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer ContestCommands::ContestRanking(const CommandContext& context, const AccountRecord& user,
                                       const Request& request) {
    std::vector<ContestEntryRecord> leaders;
    if (context.store.ContestRanking(kRankingSize, &leaders) != StoreStatus::Ok) return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    for (const ContestEntryRecord& entry : leaders) {
        payload.Record({entry.nickName, entry.costume, std::to_string(entry.likes)});
    }
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
