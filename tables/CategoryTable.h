#pragma once
// One category of items (file "GameTable/CAT"); its m_Index is also the outfit position.

#include <string>

namespace stylist {

class TableRowReader;

class CategoryTable {
  public:
    static constexpr int kLastColumn = 5;

    bool ReadRow(const TableRowReader& row);

    int m_Index = 0;
    std::string m_Name;
    std::string m_BackSpriteName;
    std::string m_FrontSpriteName;
    int m_isShow = 0;
    int m_CategoryIndex = 0;
};

}  // namespace stylist
