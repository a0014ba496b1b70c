#pragma once
// What a rewarded video is shown for.

namespace stylist {

enum class AdsType : int {
    AlbaReward = 0,   // extra pay of a finished part-time job
    LobbyReward = 1,  // the dressing room's video bonus
    BuyItem = 2,      // unlocking the video item the player chose
    VoteAds = 3,      // opening the contest while the vote lock runs
};

}  // namespace stylist
