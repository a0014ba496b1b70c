#pragma once
// The kinds of modal message: which buttons the box offers and what Yes (or
// OK) does.

#include <string_view>

namespace stylist {

enum class GameMessageType : int {
    NorMessage = 0,       // OK; nothing more
    ExitGame = 1,         // Yes/No; ends the application
    ExitApp = 2,          // OK; ends the application
    UpdateApp = 3,        // OK; opens the store page, then ends the application
    LoadDeck = 4,         // Yes/No; loads the chosen saved costume
    DeleteDeck = 5,       // Yes/No; deletes the chosen saved costume
    BuyItem = 6,          // Yes/No; sends "buyitem"
    SaveDeck = 7,         // Yes/No; sends "savecostume"
    UploadContest = 8,    // Yes/No; sends "uploadcontest"
    AlbaAdsX2Reward = 9,  // Yes/No; video for the job's larger payout
    BuyItemAds = 10,      // Yes/No; video that unlocks an item
    ShowRewardAds = 11,   // Yes/No; video for free jewels
    VoteAds = 12,         // Yes/No; video for an extra vote
};

inline constexpr int kGameMessageTypeCount = 13;

std::string_view GameMessageTypeName(GameMessageType type);

}  // namespace stylist
