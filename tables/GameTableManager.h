#pragma once
// Owns the game table records for the whole run and answers look-ups.
// Each table is a list of slots in file order; an empty slot (null) is a row
// that was skipped, so slot r - 1 always belongs to row r of the file.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/AlbaTable.h"
#include "tables/CategoryTable.h"
#include "tables/ItemTable.h"
#include "tables/PresetTable.h"
#include "tables/SoundDataTable.h"
#include "tables/StoreTable.h"
#include "tables/SubCategoryTable.h"
#include "tables/TextReader.h"

namespace stylist {

class GameTableManager {
  public:
    static constexpr const char* kITMFile = "GameTable/ITM6";
    static constexpr const char* kCATFile = "GameTable/CAT";
    static constexpr const char* kALBFile = "GameTable/ALB3";
    static constexpr const char* kSDTFile = "GameTable/SDT";
    static constexpr const char* kSTOFile = "GameTable/STO";
    static constexpr const char* kSCAFile = "GameTable/SCA";
    static constexpr const char* kPRSFile = "GameTable/PRS";

    GameTableManager() = default;
    explicit GameTableManager(TextReader reader) : m_Reader(std::move(reader)) {}
    GameTableManager(const GameTableManager&) = delete;
    GameTableManager& operator=(const GameTableManager&) = delete;

    void SetTextReader(TextReader reader) { m_Reader = std::move(reader); }

    // Loads every table. Only the first call loads: records must outlive every pointer to them.
    void LoadGameTable();
    bool IsLoaded() const { return m_isLoaded; }

    // The first record with the key, skipping empty slots; null when there is none.
    ItemTable* Find_ITM_Table(int _Index) const;
    CategoryTable* Find_CAT_Table(int _Index) const;
    AlbaTable* Find_ALB_Table(int _Index) const;
    StoreTable* Find_STO_Table(int _Index) const;
    SoundDataTable* Find_SDT_Table(std::string_view _SoundFileName) const;  // case-sensitive

    // A list column as ints: the empty text gives the empty list. False (and `_pDest`
    // empty) when a piece is not an integer.
    static bool DotSplit(std::vector<int>& _pDest, std::string_view _Source);

    std::vector<std::unique_ptr<ItemTable>> m_ITM;
    std::vector<std::unique_ptr<CategoryTable>> m_CAT;
    std::vector<std::unique_ptr<AlbaTable>> m_ALB;
    std::vector<std::unique_ptr<SoundDataTable>> m_SDT;
    std::vector<std::unique_ptr<StoreTable>> m_STO;
    std::vector<std::unique_ptr<SubCategoryTable>> m_SCA;
    std::vector<std::unique_ptr<PresetTable>> m_PRS;

  private:
    TextReader m_Reader;
    bool m_isLoaded = false;
};

}  // namespace stylist
