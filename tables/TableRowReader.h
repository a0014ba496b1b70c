#pragma once
// Reads the typed fields of one table row. Any fault (a missing column, a number
// that does not parse) is logged once with the file and row, and the row is dropped.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableText.h"

namespace stylist {

class TableRowReader {
  public:
    TableRowReader(std::string_view fileName, const TableRow& row) : m_FileName(fileName), m_Row(row) {}

    // Field 0 or field 1 empty: the row leaves an empty slot without a message.
    bool IsKeyEmpty() const;
    // False (and a log line) when the row has no field at `lastColumn`.
    bool HasColumns(int lastColumn) const;

    // Each returns false (and logs) when the field does not parse; `out` is then unchanged.
    bool Int(int column, int& out) const;
    bool Float(int column, float& out) const;
    bool IntList(int column, std::vector<int>& out) const;
    bool Text(int column, std::string& out) const;
    bool Texts(int firstColumn, std::array<std::string, 2>& out) const;  // two language columns
    // A column that older files lack: 0 when absent or unreadable.
    int OptionalInt(int column) const;

    int Row() const { return m_Row.m_iRow; }
    const std::vector<std::string>& Fields() const { return m_Row.m_Fields; }

  private:
    bool Fail(int column, std::string_view what) const;

    std::string_view m_FileName;
    const TableRow& m_Row;
};

}  // namespace stylist
