#pragma once
// One part-time job (file "GameTable/ALB3"). Text pairs: entry 0 Korean, entry 1 English.

#include <array>
#include <string>

namespace stylist {

class TableRowReader;

class AlbaTable {
  public:
    static constexpr int kLastColumn = 14;

    bool ReadRow(const TableRowReader& row);

    int m_Index = 0;
    std::array<std::string, 2> m_AlbaName;
    std::string m_ImageFileName;
    std::string m_AlbaAniFileName;
    float m_NeedMin = 0.0f;  // minutes
    int m_RewardRubyCnt = 0;
    int m_OpenPoint = 0;
    std::array<std::string, 2> m_BoyName;
    std::string m_BoyFaceSpriteName;
    int m_BoyMaxLovePoint = 0;
    std::array<std::string, 2> m_BoyTalk;
    int m_RewardItemIndex = 0;
    int m_iCnt = 0;  // run time: progress counter, from the server
};

}  // namespace stylist
