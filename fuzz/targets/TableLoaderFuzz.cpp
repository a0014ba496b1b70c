// The table loader on files from disk: the input is split at NUL bytes into
// the files ITM6, CAT, ALB3, SDT, STO, SCA, PRS and ErrorList, in that order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::string_view, 8> kFiles = {"ITM6", "CAT", "ALB3", "SDT",
                                                               "STO",  "SCA", "PRS",  "ErrorList"};
    std::array<std::string, kFiles.size()> texts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; i < kFiles.size() && !rest.empty(); ++i) {
        const std::size_t cut = rest.find('\0');
        texts[i] = std::string(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    auto reader = [&](const std::string& name) -> std::optional<std::string> {
        const std::string base = name.substr(name.rfind('/') + 1);
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            if (kFiles[i] == base) return texts[i];
        }
        return std::nullopt;
    };
    stylist::GameTableManager tables(reader);
    tables.LoadGameTable();
    for (int language = 0; language < 2; ++language) {
        stylist::ErrorList list(reader);
        list.Load_ErrorListFile(stylist::ErrorList::kErrorListFile, language);
        for (const auto& entry : list.m_ErrorList) list.GetErrorText(entry.m_Index);
    }
    return 0;
}
