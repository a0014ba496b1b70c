/*
 * Checks text from outside before the server uses or keeps it. Numbers go through one strict
 * parser, which costume strings use for each value, and nicknames must pass the storable text rule
 * before the other name checks run.
 */
#include "server/rules/TextRules.h"

#include "base/NameText.h"
#include "base/Strings.h"
#include "base/Utf8.h"
#include "server/rules/GameRules.h"

namespace server {
namespace {

template <typename Int>
std::optional<Int> ParseStrict(std::string_view text) {
    // The longest 64-bit value, "-9223372036854775808", has exactly 20 characters, so the limit
    // refuses no number in range unless it is padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (digits == text.size()) return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return base::ParseNumber<Int>(text);
}

}  // namespace

std::optional<int> ParseInt32(std::string_view text) {
    return ParseStrict<int>(text);
}
std::optional<long long> ParseInt64(std::string_view text) {
    return ParseStrict<long long>(text);
}

bool IsStorableText(std::string_view text) {
    if (!base::IsValidUtf8(text)) return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Char c = base::DecodeUtf8At(text, pos);
        const char32_t cp = c.codePoint;
        // Refuses both control ranges and DEL; tab, CR and LF fall under 0x20.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;
        if (cp == U'&' || cp == U'`') return false;
        if (cp == 0x2028 || cp == 0x2029) return false;  // line and paragraph separators
        // Steps by the character's byte length, so a three-byte Hangul syllable is tested once as
        // a whole.
        pos += c.length;
    }
    return true;
}

bool IsAcceptableNickName(std::string_view name, const GameRules& rules) {
    if (!IsStorableText(name) || !base::IsPresentableName(name)) return false;
    const std::size_t length = base::Utf8Length(name);
    return length >= 1 && length <= kMaxNickNameChars && !rules.ContainsBadWord(name);
}

std::optional<std::vector<int>> ParseCostume(std::string_view text) {
    std::vector<int> values;
    if (text.empty()) return std::nullopt;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::optional<int> value = ParseInt32(piece);
        // An empty piece is no number, so "1,,2" and "1," are refused: after a final comma, start
        // equals the text's size and substr gives an empty piece. A 21st value is refused before
        // it is added.
        if (!value || values.size() == kCostumeSlots) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

// Writes the form ParseCostume reads, except that an empty list gives "", which ParseCostume
// refuses.
std::string JoinInts(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

}  // namespace server
