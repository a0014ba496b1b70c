/*
 * Fills one store from five columns; the names take columns 1 and 2, hence categories at 3.
 */
#include "tables/StoreTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool StoreTable::ReadRow(const TableRowReader& row) {
    return row.HasColumns(kLastColumn) && row.Int(0, m_Index) && row.Texts(1, m_StoreName) &&
           row.IntList(3, m_ShowCategory) && row.Text(4, m_ImageFileName);
}

}  // namespace stylist
