/*
 * Decodes and encodes UTF-8. DecodeUtf8At does the strict checking, and validation, counting,
 * offsets and sanitizing are loops that advance by the length it returns. That length is 1 for a
 * malformed byte, so the loops always move forward and pick up again at the next byte.
 */
#include "base/Utf8.h"

namespace base {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos) {
    Utf8Char result;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        result.codePoint = lead;
        result.valid = true;
        return result;
    }
    std::size_t need = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; anything lower is an overlong form.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return result;  // stray continuation byte or 0xF8..0xFF
    }
    // pos + need is the index of the last byte, so it has to lie inside the text.
    if (pos + need >= text.size()) return result;  // cut short at the end
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b)) return result;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 would decode to 0, below the minimum 0x80, and is refused here.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return result;
    result.codePoint = cp;
    result.length = need + 1;
    result.valid = true;
    return result;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char c = DecodeUtf8At(text, pos);
        if (!c.valid) return false;
        pos += c.length;
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) pos += DecodeUtf8At(text, pos).length;
    return count;
}

std::size_t Utf8Offset(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    // Stops at the end of the text, so a too large index gives text.size().
    for (std::size_t n = 0; n < index && pos < text.size(); ++n) pos += DecodeUtf8At(text, pos).length;
    return pos;
}

std::string Utf8Sanitize(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, pos);
        // Tabs and line breaks are below 0x20 and are dropped too.
        if (c.valid && c.codePoint >= 0x20 && c.codePoint != 0x7F) out.append(text.substr(pos, c.length));
        pos += c.length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replaced before the size is chosen, so the output is always well formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace base
