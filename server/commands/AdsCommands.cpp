/*
 * Pays the jewels for a watched video. The configured amount, daily number, interval and jewel cap
 * go to the store in one call, and its status decides which answer is sent.
 */
#include "server/commands/AdsCommands.h"

#include "protocol/Answer.h"
#include "server/commands/JewelLimitAnswer.h"

namespace server {

Answer AdsCommands::AdsReward(const CommandContext& context, const AccountRecord& user,
                              const Request& request) {
    VideoRewardInput input;
    input.jewels = context.economy.videoRewardJewels;
    input.perDay = context.economy.videoRewardsPerDay;
    input.minIntervalSeconds = context.economy.videoRewardIntervalSeconds;
    input.maxJewels = context.economy.maxJewels;
    input.now = context.Seconds();
    long long jewels = 0;
    VideoRefusal refusal = VideoRefusal::None;
    switch (context.store.PayVideoReward(user.id, input, &jewels, &refusal)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused: {
            // The refusal names its text, so the player reads why nothing was paid.
            protocol::PayloadBuilder why;
            // Any reason other than DailyLimit is answered with the too-soon text, so a new
            // VideoRefusal value needs a case of its own here.
            why.Record(
                {std::to_string(refusal == VideoRefusal::DailyLimit ? kDailyLimitText : kTooSoonText)});
            return Reply(request, "0", why.Text(), user.id);
        }
        case StoreStatus::JewelLimit:
            return JewelLimitAnswer(context, user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    // The amount paid comes first, then the jewel figure the store handed back.
    payload.Record({std::to_string(input.jewels), std::to_string(jewels)});
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
