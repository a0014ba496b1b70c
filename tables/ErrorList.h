#pragma once
// The two-language text table keyed by code ("GameTable/ErrorList"): message
// texts (100..143) and the fixed label texts of the widget tree (20000..20700).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tables/ErrorListStruct.h"
#include "tables/TextReader.h"

namespace stylist {

class ErrorList {
  public:
    static constexpr const char* kErrorListFile = "GameTable/ErrorList";
    static constexpr int kFirstLabelCode = 20000;
    static constexpr int kLastLabelCode = 20700;

    ErrorList() = default;
    explicit ErrorList(TextReader reader) : m_Reader(std::move(reader)) {}

    void SetTextReader(TextReader reader) { m_Reader = std::move(reader); }

    // Appends the file's texts in the given language (0 Korean, 1 English), in file order.
    void Load_ErrorListFile(const std::string& _FileName, int _LanguageIndex);
    // The text of the first entry with the code; the empty text when there is none.
    std::string GetErrorText(int _Index) const;
    // Calls `setLabelIfRegistered` with every label code and its text (empty when absent);
    // the caller sets the label of that widget id when one is registered.
    void InitVoidDefaultText(
        const std::function<void(int id, const std::string& text)>& setLabelIfRegistered) const;

    std::vector<ErrorListStruct> m_ErrorList;

  private:
    TextReader m_Reader;
};

}  // namespace stylist
