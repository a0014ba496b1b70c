#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace protocol {

bool IsValidUtf8(std::string_view text);

// Number of code points; meaningful for valid input (counts lead bytes).
std::size_t Utf8Length(std::string_view text);

struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes consumed; 1 for an invalid byte
    bool valid = false;
};

// Decodes the character starting at text[pos] (pos < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a code point (U+FFFD for surrogates or values out of range).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace protocol
