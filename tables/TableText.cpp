/*
 * Cuts a table text into rows and fields and parses single fields strictly. SplitTableRows drives
 * the two splitters and numbers the rows; the parsers work on one field at a time and report
 * failure as an empty optional.
 */
#include "tables/TableText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace stylist {

std::vector<std::string_view> SplitTableText(std::string_view text) {
    // Same result as replacing every CR LF with ';' and splitting at ';', without the copy.
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ';') {
            // Two separators in a row give an empty piece, which still takes a row number; a ';'
            // just before CR LF does this too.
            rows.push_back(text.substr(start, i - start));
            start = ++i;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.push_back(text.substr(start, i - start));
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    rows.push_back(text.substr(start));
    return rows;
}

// A row with n bars gives n + 1 fields, so "5||a" gives "5", "" and "a", and an empty row gives
// one empty field.
std::vector<std::string> SplitTableFields(std::string_view row) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = row.find('|', start);
        if (bar == std::string_view::npos) {
            fields.emplace_back(row.substr(start));
            return fields;
        }
        fields.emplace_back(row.substr(start, bar - start));
        start = bar + 1;
    }
}

std::vector<TableRow> SplitTableRows(std::string_view text) {
    const std::vector<std::string_view> pieces = SplitTableText(text);
    std::vector<TableRow> rows;
    // The header (piece 0) and the last piece are never read.
    if (pieces.size() < 3) return rows;
    // The size is unsigned, so without the guard above a text of one piece would wrap around here.
    rows.reserve(pieces.size() - 2);
    // "h", CR LF, "1|a", CR LF makes three pieces, and only "1|a" is read, as row 1. Without the
    // final CR LF it would be the last piece and be dropped.
    for (std::size_t r = 1; r + 1 < pieces.size(); ++r) {
        rows.push_back(TableRow{static_cast<int>(r), SplitTableFields(pieces[r])});
    }
    return rows;
}

std::optional<int> ParseTableInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end test is what rejects
    // "12a". Leading blanks, a plus sign and values beyond 32 bits fail as well.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> ParseTableFloat(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The fixed format leaves the exponent of "1e3" unread, which fails the end test; from_chars
    // accepts "inf" and "nan", so isfinite turns them away.
    if (text.empty() || error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseTableIntList(std::string_view text) {
    std::vector<int> values;
    if (text.empty()) return values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // An empty piece does not parse, so "3,,5" and "3," both fail as a whole.
        const std::optional<int> value = ParseTableInt(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

}  // namespace stylist
