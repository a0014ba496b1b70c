#include "server/rules/GameRules.h"

namespace server {

GameRules::GameRules(std::vector<std::optional<ItemRule>> itemSlots, std::vector<std::optional<int>> jobSlots,
                     std::vector<std::string> badWords, std::vector<JobRule> jobs)
    : m_ItemSlots(std::move(itemSlots)),
      m_JobSlots(std::move(jobSlots)),
      m_BadWords(std::move(badWords)),
      m_Jobs(std::move(jobs)) {
    for (std::size_t i = 0; i < m_ItemSlots.size(); ++i) {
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
    for (const std::string& word : m_BadWords) {
        if (!word.empty() && text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace server
