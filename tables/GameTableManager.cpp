/*
 * Loads the game tables once through the text reader and serves lookups on them. LoadGameTable
 * turns each file into a list of owned records, and the Find methods search such a list from the
 * front. They return bare pointers to records the manager keeps owning, or null when nothing
 * matches.
 */
#include "tables/GameTableManager.h"

#include <optional>

#include "tables/TableRowReader.h"
#include "tables/TableText.h"
#include "base/Log.h"

namespace stylist {
namespace {

// Record needs a default constructor and a ReadRow that returns false for a row it cannot use.
template <typename Record>
void LoadTable(const TextReader& reader, const char* fileName, std::vector<std::unique_ptr<Record>>& slots) {
    slots.clear();
    const std::optional<std::string> text = reader ? reader(fileName) : std::nullopt;
    if (!text) {
        base::LogDebug("game table ", fileName, " not found; the table stays empty");
        return;
    }
    const std::vector<TableRow> rows = SplitTableRows(*text);
    // One slot per row keeps each record at its row's position. Rows with an empty key or a failed
    // read leave a null slot, which is why FindFirst tests each slot before matching.
    slots.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TableRowReader row(fileName, rows[i]);
        if (row.IsKeyEmpty()) continue;
        auto record = std::make_unique<Record>();
        if (record->ReadRow(row)) slots[i] = std::move(record);
    }
}

template <typename Record, typename Match>
Record* FindFirst(const std::vector<std::unique_ptr<Record>>& slots, Match match) {
    for (const std::unique_ptr<Record>& slot : slots) {
        if (slot && match(*slot)) return slot.get();
    }
    return nullptr;
}

}  // namespace

void GameTableManager::LoadGameTable() {
    if (m_isLoaded) {
        base::LogDebug("LoadGameTable: tables already loaded");
        return;
    }
    // Set before loading, so a table that is not found now is not tried again by a later call.
    m_isLoaded = true;
    LoadTable(m_Reader, kITMFile, m_ITM);
    LoadTable(m_Reader, kCATFile, m_CAT);
    LoadTable(m_Reader, kALBFile, m_ALB);
    LoadTable(m_Reader, kSDTFile, m_SDT);
    LoadTable(m_Reader, kSTOFile, m_STO);
    LoadTable(m_Reader, kSCAFile, m_SCA);
    LoadTable(m_Reader, kPRSFile, m_PRS);
}

ItemTable* GameTableManager::Find_ITM_Table(int _Index) const {
    return FindFirst(m_ITM, [_Index](const ItemTable& item) { return item.index == _Index; });
}

CategoryTable* GameTableManager::Find_CAT_Table(int _Index) const {
    return FindFirst(m_CAT, [_Index](const CategoryTable& category) { return category.m_Index == _Index; });
}

AlbaTable* GameTableManager::Find_ALB_Table(int _Index) const {
    return FindFirst(m_ALB, [_Index](const AlbaTable& job) { return job.m_Index == _Index; });
}

StoreTable* GameTableManager::Find_STO_Table(int _Index) const {
    return FindFirst(m_STO, [_Index](const StoreTable& store) { return store.m_Index == _Index; });
}

SoundDataTable* GameTableManager::Find_SDT_Table(std::string_view _SoundFileName) const {
    return FindFirst(m_SDT, [_SoundFileName](const SoundDataTable& sound) {
        return sound.m_SoundFileName == _SoundFileName;
    });
}

// Replaces the old contents of _pDest in either case: a source that does not parse leaves it empty
// and returns false.
bool GameTableManager::DotSplit(std::vector<int>& _pDest, std::string_view _Source) {
    std::optional<std::vector<int>> values = ParseTableIntList(_Source);
    _pDest = values ? std::move(*values) : std::vector<int>();
    // Moving the list out does not reset the optional, so this still tells whether parsing worked.
    return values.has_value();
}

}  // namespace stylist
