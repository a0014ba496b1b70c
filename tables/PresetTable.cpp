/*
 * Fills one preset from three columns; an empty item list is accepted as no items.
 */
#include "tables/PresetTable.h"

#include "tables/TableRowReader.h"

namespace stylist {

bool PresetTable::ReadRow(const TableRowReader& row) {
    return row.HasColumns(kLastColumn) && row.Int(0, index) && row.Text(1, m_PreviewImageFileName) &&
           row.IntList(2, PreviewItmIndexes);
}

}  // namespace stylist
