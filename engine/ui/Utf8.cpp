/*
 * Decodes UTF-8 just far enough to tell whole code points from broken bytes. One function
 * validates the sequence at a byte position, and the cleaning, counting and offset functions step
 * through the text with its result. Counting and offsets treat a malformed byte as one position,
 * so their indices agree even on text that was not cleaned.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the loop below relies on its
    // bytes being there.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is rejected as overlong.
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::string Utf8Sanitize(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Skips a single byte, so a valid character right after a broken one is kept.
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(length == 1 && (c < 0x20 || c == 0x7F))) out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::size_t Utf8CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t length = Utf8SequenceLength(text, i);
        i += length == 0 ? 1 : length;
    }
    return count;
}

std::size_t Utf8Offset(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < text.size(); ++n) {
        std::size_t length = Utf8SequenceLength(text, i);
        i += length == 0 ? 1 : length;
    }
    return i;
}

}  // namespace engine
