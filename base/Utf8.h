#pragma once
// UTF-8, once for the whole code base: strict decoding (no overlong forms, no
// surrogates, nothing above U+10FFFF) and the few operations built on it.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes consumed; 1 for an invalid byte
    bool valid = false;
};

// Decodes the character starting at text[pos] (pos < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

bool IsValidUtf8(std::string_view text);

// Number of code points; an invalid byte counts as one.
std::size_t Utf8Length(std::string_view text);

// The byte offset of code point `index` (the end when past it).
std::size_t Utf8Offset(std::string_view text, std::size_t index);

// `text` with malformed sequences and control characters dropped.
std::string Utf8Sanitize(std::string_view text);

// Appends the UTF-8 form of a code point (U+FFFD for surrogates or values out of range).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace base
