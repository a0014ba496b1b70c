/*
 * Turns marked-up label text into runs of one colour each. The parser scans for brackets, keeps
 * the open colours on a stack, and flushes the text gathered so far whenever it meets a valid tag.
 * Stripping reuses the same parser, so both agree on what counts as a tag.
 */
#include "engine/ui/ColorMarkup.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `two` must hold two characters; ParseHexColor checks the length before slicing. "80" gives 128 /
// 255, about 0.5.
bool ParseByte(std::string_view two, float& out) {
    int hi = HexDigit(two[0]);
    int lo = HexDigit(two[1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<float>(hi * 16 + lo) / 255.0f;
    return true;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, Color color) {
    if (piece.empty()) return;
    // Neighbouring pieces of equal colour are merged, so a tag that changes nothing does not split
    // a run.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(piece);
    } else {
        runs.push_back({std::string(piece), color});
    }
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    Color color;
    if (!ParseByte(hex.substr(0, 2), color.r) || !ParseByte(hex.substr(2, 2), color.g) ||
        !ParseByte(hex.substr(4, 2), color.b)) {
        return false;
    }
    if (hex.size() == 8 && !ParseByte(hex.substr(6, 2), color.a)) return false;
    // `out` is written only once the whole string has parsed, so a failure leaves the caller's
    // colour untouched.
    out = color;
    return true;
}

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom and is never popped, which keeps stack.back() valid.
    std::vector<Color> stack{base};
    std::size_t i = 0;
    std::size_t plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        std::size_t tagLength = 0;
        Color next;
        bool pop = false;
        if (rest.substr(0, 3) == "[-]") {
            tagLength = 3;
            pop = true;
        } else if (rest.size() >= 8 && rest[7] == ']' && ParseHexColor(rest.substr(1, 6), next)) {
            tagLength = 8;
            next.a = base.a;
        }
        if (tagLength == 0) {  // not a tag: keep the bracket as text
            ++i;
            continue;
        }
        // For "a[FF0000]b[-]c", "a" is flushed in the base colour, "b" in red and "c" in the base
        // colour again.
        Append(runs, text.substr(plainStart, i - plainStart), stack.back());
        if (pop) {
            // A "[-]" with no colour open has nothing to restore.
            if (stack.size() > 1) stack.pop_back();
        } else {
            stack.push_back(next);
        }
        i += tagLength;
        plainStart = i;
    }
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

std::string StripColorMarkup(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseColorMarkup(text, Color{})) plain += run.text;
    return plain;
}

}  // namespace engine
