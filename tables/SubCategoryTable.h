#pragma once
// One sub-category tab (file "GameTable/SCA").

#include <string>

namespace stylist {

class TableRowReader;

class SubCategoryTable {
  public:
    static constexpr int kLastColumn = 5;

    bool ReadRow(const TableRowReader& row);

    int m_Index = 0;
    std::string m_Name;
    std::string m_BackSpriteName;
    std::string m_FrontSpriteName;
    int m_isShow = 0;
    int m_MainCatIndex = 0;  // the m_CategoryIndex of its category
};

}  // namespace stylist
