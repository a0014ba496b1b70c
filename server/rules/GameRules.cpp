/*
 * Answers lookups over game tables that are moved in once and not changed afterwards. The
 * constructor derives two helpers from them, case-folded copies of the bad words and a map from
 * item index to slot, and the const methods only read these.
 */
#include "server/rules/GameRules.h"

#include "base/NameText.h"

namespace server {

GameRules::GameRules(std::vector<std::optional<ItemRule>> itemSlots, std::vector<std::optional<int>> jobSlots,
                     std::vector<std::string> badWords, std::vector<JobRule> jobs, std::string jewelLimitText,
                     std::vector<std::string> houseOutfits)
    : m_ItemSlots(std::move(itemSlots)),
      m_JobSlots(std::move(jobSlots)),
      m_BadWords(std::move(badWords)),
      m_Jobs(std::move(jobs)),
      m_JewelLimitText(std::move(jewelLimitText)),
      m_HouseOutfits(std::move(houseOutfits)) {
    for (const std::string& word : m_BadWords) m_FoldedBadWords.push_back(base::FoldLatinCase(word));
    for (std::size_t i = 0; i < m_ItemSlots.size(); ++i) {
        // emplace leaves an existing key alone: with index 7 in slots 2 and 5, the map keeps 2.
        if (m_ItemSlots[i]) m_ItemByIndex.emplace(m_ItemSlots[i]->index, i);  // keeps the first
    }
}

const ItemRule* GameRules::FindItem(int index) const {
    const auto found = m_ItemByIndex.find(index);
    return found == m_ItemByIndex.end() ? nullptr : &*m_ItemSlots[found->second];
}

const JobRule* GameRules::FindJob(int index) const {
    for (const JobRule& job : m_Jobs) {
        if (job.index == index) return &job;
    }
    return nullptr;
}

bool GameRules::ContainsBadWord(std::string_view text) const {
    const std::string folded = base::FoldLatinCase(text);
    for (const std::string& word : m_FoldedBadWords) {
        // An empty word is found in every text, so without this test one would refuse every name.
        if (!word.empty() && folded.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace server
