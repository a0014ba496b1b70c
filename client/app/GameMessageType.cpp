/*
 * Gives each message kind its name by using the enum value as an index.
 */
#include "client/app/GameMessageType.h"

#include <array>

namespace stylist {

std::string_view GameMessageTypeName(GameMessageType type) {
    // Must follow the enum's order: value 10 reads "BuyItemAds". A kind added with a larger count
    // but no name here would read as empty text.
    static constexpr std::array<std::string_view, kGameMessageTypeCount> kNames{
        "NorMessage", "ExitGame",      "ExitApp",  "UpdateApp",     "LoadDeck",
        "DeleteDeck", "BuyItem",       "SaveDeck", "UploadContest", "AlbaAdsX2Reward",
        "BuyItemAds", "ShowRewardAds", "VoteAds"};
    const int value = static_cast<int>(type);
    if (value < 0 || value >= kGameMessageTypeCount) return "?";
    return kNames[static_cast<std::size_t>(value)];
}

}  // namespace stylist
