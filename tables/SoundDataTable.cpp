/*
 * Fills one sound record from four columns, giving up at the first that does not parse.
 */
#include "tables/SoundDataTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool SoundDataTable::ReadRow(const TableRowReader& row) {
    return row.HasColumns(kLastColumn) && row.Int(0, m_iIndex) && row.Text(1, m_SoundFileName) &&
           row.Int(2, m_isBGM) && row.Float(3, m_fDefaultVolume);
}

}  // namespace stylist
