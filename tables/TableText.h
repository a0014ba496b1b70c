#pragma once
// The text format shared by every game table and the error-text table:
// rows end with CR LF (and ';' separates rows too), '|' separates fields,
// row 0 is a header, and the piece after the last separator is never read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stylist {

// One data row of a table: its number (row 0 is the header, so data rows start at 1) and its fields.
struct TableRow {
    int m_iRow = 0;
    std::vector<std::string> m_Fields;
};

// Splits the whole text into rows: every CR LF pair and every ';' ends a row.
// A lone LF or CR is part of the row, so LF-only lines run together.
std::vector<std::string_view> SplitTableText(std::string_view text);

// Splits one row into its fields at '|'; an empty field counts as a field.
std::vector<std::string> SplitTableFields(std::string_view row);

// The data rows (1 to count - 2) of a table text, each split into fields, in file order.
// Row r of the result list sits at position r - 1.
std::vector<TableRow> SplitTableRows(std::string_view text);

// Strict parsers for table fields: the whole text must be the number.
std::optional<int> ParseTableInt(std::string_view text);      // 32-bit signed decimal
std::optional<float> ParseTableFloat(std::string_view text);  // '.' as the decimal point, finite
// A ',' separated list of ints; the empty text is the empty list. Nothing when a piece does not parse.
std::optional<std::vector<int>> ParseTableIntList(std::string_view text);

}  // namespace stylist
