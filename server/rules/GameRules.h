#pragma once
// What the server needs of the game tables: the item and job slots in file
// order (the client reads state lists by slot), prices and buy types, and the
// nickname bad-word list. Immutable once loaded; shared by every I/O thread.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

struct ItemRule {
    int index = 0;
    int buyType = 0;
    int price = 0;
    int point = 0;  // style points of an owned item
};

// One part-time job: its length, plain pay, the point total that opens it and
// the item its progress counter leads to.
struct JobRule {
    int index = 0;
    float needMin = 0.0f;
    int rewardRubyCnt = 0;
    int openPoint = 0;
    int rewardItemIndex = 0;
};

class GameRules {
  public:
    // Slots are in file order; an empty slot is a row the table skipped.
    GameRules(std::vector<std::optional<ItemRule>> itemSlots, std::vector<std::optional<int>> jobSlots,
              std::vector<std::string> badWords, std::vector<JobRule> jobs = {},
              std::string jewelLimitText = kJewelLimitFallback, std::vector<std::string> houseOutfits = {});

    // The first item with the index, or null.
    const ItemRule* FindItem(int index) const;
    const std::vector<std::optional<ItemRule>>& ItemSlots() const { return m_ItemSlots; }
    // Job indexes by slot.
    const std::vector<std::optional<int>>& JobSlots() const { return m_JobSlots; }
    // The first job with the index, or null.
    const JobRule* FindJob(int index) const;

    // Any listed word as a substring, Latin letters without regard to case, as the client compares.
    bool ContainsBadWord(std::string_view text) const;
    std::size_t BadWordCount() const { return m_BadWords.size(); }

    // The player's text, in both languages, for a reward refused at the jewel cap:
    // code kJewelLimitTextCode of the text table.
    static constexpr int kJewelLimitTextCode = 150;
    static constexpr const char* kJewelLimitFallback =
        "보석을 더 가질 수 없어요. You can't hold any more jewels.";
    const std::string& JewelLimitText() const { return m_JewelLimitText; }

    // The shipped presets as costume strings: the house's own contest entries.
    const std::vector<std::string>& HouseOutfits() const { return m_HouseOutfits; }

    // Buy type 0 and 100 and above are owned by everybody from the start.
    static bool OwnedFromStart(int buyType) { return buyType == 0 || buyType >= 100; }
    // The client lets a player wear these without owning them (only 1 to 4 need ownership).
    static bool WearableUnowned(int buyType) { return buyType < 1 || buyType > 4; }

  private:
    std::vector<std::optional<ItemRule>> m_ItemSlots;
    std::vector<std::optional<int>> m_JobSlots;
    std::vector<std::string> m_BadWords;
    std::vector<std::string> m_FoldedBadWords;
    std::vector<JobRule> m_Jobs;
    std::string m_JewelLimitText;
    std::vector<std::string> m_HouseOutfits;
    std::unordered_map<int, std::size_t> m_ItemByIndex;  // first slot of each index
};

}  // namespace server
