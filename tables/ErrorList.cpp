/*
 * Loads one language of the error-text table into a list and answers lookups by code, for messages
 * and for the fixed labels.
 */
#include "tables/ErrorList.h"

#include <optional>

#include "tables/TableRowReader.h"
#include "tables/TableText.h"
#include "base/Log.h"

namespace stylist {

void ErrorList::Load_ErrorListFile(const std::string& _FileName, int _LanguageIndex) {
    if (_LanguageIndex != 0 && _LanguageIndex != 1) {
        base::LogWarning("Load_ErrorListFile: language index ", _LanguageIndex, " unknown, using Korean");
        _LanguageIndex = 0;
    }
    // An unset reader is handled like a missing file.
    const std::optional<std::string> text = m_Reader ? m_Reader(_FileName) : std::nullopt;
    if (!text) {
        base::LogDebug("error text table ", _FileName, " not found; no texts loaded");
        return;
    }
    constexpr int kLastColumn = 2;  // every row carries both languages
    for (const TableRow& tableRow : SplitTableRows(*text)) {
        const TableRowReader row(_FileName, tableRow);
        if (row.IsKeyEmpty() || !row.HasColumns(kLastColumn)) continue;
        ErrorListStruct entry;
        // Column 0 holds the code, column 1 Korean and column 2 English. A row that fails to parse
        // is skipped, and loading goes on.
        if (!row.Int(0, entry.m_Index) || !row.Text(1 + _LanguageIndex, entry.m_Text)) continue;
        m_ErrorList.push_back(std::move(entry));
    }
}

// Loading appends, so when a code occurs twice the earlier entry wins, even across two loads.
std::string ErrorList::GetErrorText(int _Index) const {
    for (const ErrorListStruct& entry : m_ErrorList) {
        if (entry.m_Index == _Index) return entry.m_Text;
    }
    return {};
}

void ErrorList::InitVoidDefaultText(
    const std::function<void(int id, const std::string& text)>& setLabelIfRegistered) const {
    if (!setLabelIfRegistered) return;
    for (int id = kFirstLabelCode; id <= kLastLabelCode; ++id) setLabelIfRegistered(id, GetErrorText(id));
}

}  // namespace stylist
