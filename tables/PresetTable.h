#pragma once
// One outfit preset (file "GameTable/PRS").

#include <string>
#include <vector>

namespace stylist {

class TableRowReader;

class PresetTable {
  public:
    static constexpr int kLastColumn = 2;

    bool ReadRow(const TableRowReader& row);

    int index = 0;
    std::string m_PreviewImageFileName;
    std::vector<int> PreviewItmIndexes;  // item ids
};

}  // namespace stylist
