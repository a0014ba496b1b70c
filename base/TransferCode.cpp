/*
 * Brings a typed transfer code to its stored form, and splits a code into groups for display.
 */
#include "base/TransferCode.h"

namespace base {

std::optional<std::string> NormalizeTransferCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kTransferCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
        // Stops at the thirteenth character, so a long paste is not read to its end.
        if (code.size() > kTransferCodeLength) return std::nullopt;
    }
    if (code.size() != kTransferCodeLength) return std::nullopt;
    return code;
}

std::string GroupTransferCode(std::string_view code) {
    std::string grouped;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // In a 12-character code the spaces go before indexes 4 and 8, with none at the end.
        if (i > 0 && i % 4 == 0) grouped += ' ';
        grouped += code[i];
    }
    return grouped;
}

}  // namespace base
