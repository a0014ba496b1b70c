/*
 * Converts the text fields of one row into typed values for the table records. A record's ReadRow
 * first asks HasColumns for its last column, then chains the typed readers, which use the strict
 * parsers of TableText and log through Fail. The reader keeps only a view of the file name and a
 * reference to the row, so both must outlive it.
 */
#include "tables/TableRowReader.h"

#include <cstddef>
#include <utility>

#include "base/Log.h"

namespace stylist {

bool TableRowReader::IsKeyEmpty() const {
    const std::vector<std::string>& fields = m_Row.m_Fields;
    // A blank line is one empty field; a row without a second field is a short row, not a gap.
    if (fields.empty() || fields[0].empty()) return true;
    // A row "7" with nothing after it returns false here, so a later HasColumns can log it as too
    // short.
    return fields.size() >= 2 && fields[1].empty();
}

bool TableRowReader::HasColumns(int lastColumn) const {
    // Columns count from 0, so last column 11 needs 12 fields. Extra fields are accepted.
    if (static_cast<std::size_t>(lastColumn) < m_Row.m_Fields.size()) return true;
    base::LogDebug(m_FileName, " row ", m_Row.m_iRow, " skipped: ", m_Row.m_Fields.size(),
                     " fields, needs ", lastColumn + 1);
    return false;
}

// Reads the field for the message, so the column must exist; callers check HasColumns first. The
// constant false lets them log and return in one statement.
bool TableRowReader::Fail(int column, std::string_view what) const {
    base::LogDebug(m_FileName, " row ", m_Row.m_iRow, " skipped: column ", column, " is not ", what, " (\"",
                     m_Row.m_Fields[static_cast<std::size_t>(column)], "\")");
    return false;
}

bool TableRowReader::Int(int column, int& out) const {
    if (!HasColumns(column)) return false;
    const std::optional<int> value = ParseTableInt(m_Row.m_Fields[static_cast<std::size_t>(column)]);
    if (!value) return Fail(column, "an integer");
    out = *value;
    return true;
}

bool TableRowReader::Float(int column, float& out) const {
    if (!HasColumns(column)) return false;
    const std::optional<float> value = ParseTableFloat(m_Row.m_Fields[static_cast<std::size_t>(column)]);
    if (!value) return Fail(column, "a decimal number");
    out = *value;
    return true;
}

bool TableRowReader::IntList(int column, std::vector<int>& out) const {
    if (!HasColumns(column)) return false;
    // Parsed into a temporary and moved over only on success, so a bad piece late in the list
    // leaves the caller's vector alone.
    std::optional<std::vector<int>> value =
        ParseTableIntList(m_Row.m_Fields[static_cast<std::size_t>(column)]);
    if (!value) return Fail(column, "a list of integers");
    out = std::move(*value);
    return true;
}

bool TableRowReader::Text(int column, std::string& out) const {
    if (!HasColumns(column)) return false;
    out = m_Row.m_Fields[static_cast<std::size_t>(column)];
    return true;
}

bool TableRowReader::Texts(int firstColumn, std::array<std::string, 2>& out) const {
    return Text(firstColumn, out[0]) && Text(firstColumn + 1, out[1]);
}

int TableRowReader::OptionalInt(int column) const {
    // Tests the size directly, because HasColumns would log the row as skipped although it is
    // kept.
    if (static_cast<std::size_t>(column) >= m_Row.m_Fields.size()) return 0;
    const std::string& field = m_Row.m_Fields[static_cast<std::size_t>(column)];
    if (field.empty()) return 0;
    const std::optional<int> value = ParseTableInt(field);
    if (!value) {
        base::LogDebug(m_FileName, " row ", m_Row.m_iRow, ": column ", column, " is not an integer (\"",
                         field, "\"), read as 0");
        return 0;
    }
    return *value;
}

}  // namespace stylist
