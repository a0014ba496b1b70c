#pragma once
// The rule for names players show each other, the same on the client and the
// server: every character visible and assigned (no controls, no format
// characters such as bidi overrides, zero-width characters or the byte order
// mark, nothing unassigned), no blank at either end, and not blank throughout.
// And the folding the bad-word check uses, so "Sexy" is caught like "sexy".

#include <string>
#include <string_view>

namespace base {

// False for invalid UTF-8 too.
bool IsPresentableName(std::string_view text);

// Controls, format, surrogate, private-use, separator and unassigned code points.
bool IsRefusedNameChar(char32_t codePoint);
// Spaces (category Zs) and the Hangul fillers, which show as nothing.
bool IsBlankNameChar(char32_t codePoint);

// Latin letters A-Z, also in their full-width forms, as a-z; everything else as it is.
std::string FoldLatinCase(std::string_view text);

}  // namespace base
