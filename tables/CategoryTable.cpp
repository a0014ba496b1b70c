/*
 * Fills one category record from a table row, giving false at the first column that is missing or
 * unreadable.
 */
#include "tables/CategoryTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool CategoryTable::ReadRow(const TableRowReader& row) {
    return row.HasColumns(kLastColumn) && row.Int(0, m_Index) && row.Text(1, m_Name) &&
           row.Text(2, m_BackSpriteName) && row.Text(3, m_FrontSpriteName) && row.Int(4, m_isShow) &&
           row.Int(5, m_CategoryIndex);
}

}  // namespace stylist
