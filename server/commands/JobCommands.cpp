/*
 * Starts and pays part-time jobs. Both commands find the job in the rules, fill an input struct
 * from that rule and the economy settings, and leave the state change to a single store call. Its
 * status picks the answer: Ok builds a payload from what the store handed back, Refused becomes
 * result "0", and other failures become a store failure. Starting also needs enough item points,
 * which are counted before the store is asked to start anything.
 */
#include "server/commands/JobCommands.h"

#include <cmath>
#include <unordered_set>

#include "base/Log.h"
#include "protocol/Answer.h"
#include "server/commands/JewelLimitAnswer.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

// Null covers a missing "AlbaIndex", text that is not a number and an index the rules do not have;
// callers answer "0" to all three.
const JobRule* RequestedJob(const CommandContext& context, const Request& request) {
    const std::string* text = request.Get("AlbaIndex");
    const std::optional<int> index = text ? ParseInt32(*text) : std::nullopt;
    return index ? context.rules.FindJob(*index) : nullptr;
}

}  // namespace

// Walks the rule slots rather than the owned list, so an item listed twice in the store counts
// once and an id without a rule adds nothing. With slots of 5, 7 and 4 points, the first owned,
// the second owned from the start and the third neither, the total is 12. On false, *total is left
// unset.
bool JobCommands::PointTotal(const CommandContext& context, const AccountRecord& user, long long* total) {
    std::vector<int> owned;
    if (context.store.GetOwnedItems(user.id, &owned) != StoreStatus::Ok) return false;
    const std::unordered_set<int> ownedSet(owned.begin(), owned.end());
    *total = 0;
    for (const std::optional<ItemRule>& slot : context.rules.ItemSlots()) {
        if (slot && (ownedSet.count(slot->index) > 0 || GameRules::OwnedFromStart(slot->buyType)))
            *total += slot->point;
    }
    return true;
}

int JobCommands::TodayAlbaCnt(const CommandContext& context, const AccountRecord& user) {
    int count = user.todayAlbaCnt;
    // A failed count does not fail the caller: the number in the account record is used instead,
    // set again in case the call had already written to count.
    if (context.store.GetTodayJobCount(user.id, context.Seconds(), &count) != StoreStatus::Ok)
        count = user.todayAlbaCnt;
    return count;
}

Answer JobCommands::StartAlba(const CommandContext& context, const AccountRecord& user,
                              const Request& request) {
    const JobRule* job = RequestedJob(context, request);
    if (job == nullptr) return Reply(request, "0", "", user.id);
    long long points = 0;
    if (!PointTotal(context, user, &points)) return StoreFailure(user.id);
    // Exactly the open points is enough: at an openPoint of 50, 50 points start the job and 49 do
    // not.
    if (points < job->openPoint) return Reply(request, "0", "", user.id);

    JobStartInput input;
    input.albaIndex = job->index;
    input.now = context.Seconds();
    // Minutes become seconds, so 1.5 gives 90. A negative or non-finite length counts as 0, which
    // makes the end time equal to now and keeps llround away from NaN and infinity.
    const double seconds = std::isfinite(job->needMin) ? std::max(0.0, job->needMin * 60.0) : 0.0;
    input.endTime = input.now + std::llround(seconds);
    input.dailyLimit = kDailyLimit;
    AccountRecord after;
    switch (context.store.StartJob(user.id, input, &after)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return Reply(request, "0", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), std::to_string(after.albaIndex),
                    std::to_string(after.albaEndTime), std::to_string(after.todayAlbaCnt)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer JobCommands::EndAlba(const CommandContext& context, const AccountRecord& user,
                            const Request& request) {
    const JobRule* job = RequestedJob(context, request);
    const std::string* x2 = request.Get("x2");
    // A missing "x2" is refused like any value other than "0" or "1"; it is not read as "no
    // video".
    if (job == nullptr || x2 == nullptr || (*x2 != "0" && *x2 != "1"))
        return Reply(request, "0", "", user.id);

    JobEndInput input;
    input.albaIndex = job->index;
    // The server cannot see the video; it takes the client's word, once per job.
    input.jewels = job->rewardRubyCnt * (*x2 == "1" ? kVideoMultiplier : 1);
    input.progressStep = kProgressStep;
    input.progressGoal = kProgressGoal;
    // An item the rules do not have is passed as -1, so an unknown id never reaches the store as a
    // reward.
    input.rewardItem = context.rules.FindItem(job->rewardItemIndex) != nullptr ? job->rewardItemIndex : -1;
    input.maxJewels = context.economy.maxJewels;
    input.now = context.Seconds();
    JobEndOutcome outcome;
    switch (context.store.EndJob(user.id, input, &outcome)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return Reply(request, "0", "", user.id);
        case StoreStatus::JewelLimit:
            return JewelLimitAnswer(context, user.id);
        default:
            return StoreFailure(user.id);
    }
    if (outcome.grantedItem >= 0)
        base::LogInfo("endalba: user ", user.id, " earned item ", outcome.grantedItem);
    protocol::PayloadBuilder payload;
    // The fifth field is the pay with the video multiplier already in it: a rewardRubyCnt of 5
    // with "x2" of "1" reports 15, next to the balance after it.
    payload.Record({std::to_string(user.id), std::to_string(job->index), std::to_string(outcome.count),
                    std::to_string(outcome.jewelsAfter), std::to_string(input.jewels),
                    std::to_string(outcome.grantedItem)});
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
