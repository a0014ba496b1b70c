/*
 * Fills one job record from a table row and stops at the first column that fails; each Texts call
 * takes two columns, so after column 1 comes column 3.
 */
#include "tables/AlbaTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool AlbaTable::ReadRow(const TableRowReader& row) {
    return row.HasColumns(kLastColumn) && row.Int(0, m_Index) && row.Texts(1, m_AlbaName) &&
           row.Text(3, m_ImageFileName) && row.Text(4, m_AlbaAniFileName) && row.Float(5, m_NeedMin) &&
           row.Int(6, m_RewardRubyCnt) && row.Int(7, m_OpenPoint) && row.Texts(8, m_BoyName) &&
           row.Text(10, m_BoyFaceSpriteName) && row.Int(11, m_BoyMaxLovePoint) && row.Texts(12, m_BoyTalk) &&
           row.Int(14, m_RewardItemIndex);
}

}  // namespace stylist
