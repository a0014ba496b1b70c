#pragma once
// One town store (file "GameTable/STO"). m_StoreName: entry 0 Korean, entry 1 English.

#include <array>
#include <string>
#include <vector>

namespace stylist {

class TableRowReader;

class StoreTable {
  public:
    static constexpr int kLastColumn = 4;

    bool ReadRow(const TableRowReader& row);

    int m_Index = 0;
    std::array<std::string, 2> m_StoreName;
    std::vector<int> m_ShowCategory;  // category ids shown as tabs
    std::string m_ImageFileName;
};

}  // namespace stylist
