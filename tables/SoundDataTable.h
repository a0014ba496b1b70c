#pragma once
// One sound (file "GameTable/SDT").

#include <string>

namespace stylist {

class TableRowReader;

class SoundDataTable {
  public:
    static constexpr int kLastColumn = 3;

    bool ReadRow(const TableRowReader& row);

    int m_iIndex = 0;
    std::string m_SoundFileName;  // the key of look-ups
    int m_isBGM = 0;              // 1 for music
    float m_fDefaultVolume = 0.0f;
};

}  // namespace stylist
