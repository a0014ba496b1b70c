/*
 * Fills one item record from a table row, stopping at the first required column that does not
 * parse; columns before it are then already written, so a false result means the record is
 * unusable.
 */
#include "tables/ItemTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool ItemTable::ReadRow(const TableRowReader& row) {
    if (!row.HasColumns(kLastColumn)) return false;
    const bool ok = row.Int(0, index) && row.Int(1, Category) && row.Text(2, ItemName) &&
                    row.Text(3, IconFileName) && row.Text(4, ResourceFileName) && row.Int(5, m_BuyType) &&
                    row.Int(6, m_isShow) && row.Int(7, m_isPrice) && row.Int(8, m_iPoint) &&
                    row.Int(9, m_iSubCATIndex) && row.Int(10, m_isShowArm) && row.Int(11, m_UnLockNeedPoint);
    if (!ok) return false;
    // Read after the required columns and unable to fail the row: an absent store column just
    // gives 0.
    m_iSTOIndex = row.OptionalInt(kStoreColumn);
    return true;
}

}  // namespace stylist
