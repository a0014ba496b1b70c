/*
 * Decides whether a name may be shown and folds Latin letters to lower case for comparison.
 * IsPresentableName decodes the text one character at a time, looks each up in a sorted table of
 * refused ranges and a short list of blanks, and keeps track of where the blanks fall.
 */
#include "base/NameText.h"

#include <algorithm>
#include <array>

#include "base/Utf8.h"

namespace base {
namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// The binary search below needs these ranges sorted and not overlapping; both ends are inclusive.
constexpr CodeRange kRefused[] = {
#include "base/NameCharRanges.inc"
};

}  // namespace

bool IsRefusedNameChar(char32_t codePoint) {
    // Finds the first range starting beyond the code point, so only the range before it can
    // contain it. With ranges 10-20 and 30-40, 25 lands on the second and is then compared with
    // 20.
    const auto* after =
        std::upper_bound(std::begin(kRefused), std::end(kRefused), codePoint,
                         [](char32_t cp, const CodeRange& range) { return cp < range.first; });
    return after != std::begin(kRefused) && codePoint <= std::prev(after)->last;
}

bool IsBlankNameChar(char32_t cp) {
    // Zs, listed (it is small and stable), and the fillers of Hangul.
    static constexpr std::array<char32_t, 21> kBlank = {
        0x20,   0xA0,   0x115F, 0x1160, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
        0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000, 0x3164, 0xFFA0};
    return std::find(kBlank.begin(), kBlank.end(), cp) != kBlank.end();
}

bool IsPresentableName(std::string_view text) {
    if (text.empty() || !IsValidUtf8(text)) return false;
    bool first = true, lastBlank = false, anyShown = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, pos);
        if (IsRefusedNameChar(c.codePoint)) return false;
        // After the loop this describes the last character, which is how a trailing blank is
        // caught.
        lastBlank = IsBlankNameChar(c.codePoint);
        if (lastBlank && first) return false;
        anyShown = anyShown || !lastBlank;
        first = false;
        pos += c.length;
    }
    return anyShown && !lastBlank;
}

std::string FoldLatinCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, pos);
        if (!c.valid) {
            out += text[pos];  // kept byte for byte: the fold changes letters only
        } else if (c.codePoint >= U'A' && c.codePoint <= U'Z') {
            out += static_cast<char>(c.codePoint - U'A' + U'a');
        } else if ((c.codePoint >= 0xFF21 && c.codePoint <= 0xFF3A) ||
                   (c.codePoint >= 0xFF41 && c.codePoint <= 0xFF5A)) {
            // Full-width 0xFF23 is 2 past 0xFF21 and becomes 'c'; three bytes shrink to one.
            out += static_cast<char>((c.codePoint - (c.codePoint >= 0xFF41 ? 0xFF41 : 0xFF21)) + U'a');
        } else {
            out.append(text.substr(pos, c.length));
        }
        pos += c.length;
    }
    return out;
}

}  // namespace base
