#pragma once
// Just enough UTF-8 for one-line text input: whole code points, never a
// broken sequence.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length of the well-formed code point at `at`, or 0 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
// `text` with malformed sequences and control characters dropped.
std::string Utf8Sanitize(std::string_view text);
std::size_t Utf8CodePointCount(std::string_view text);
// The byte offset of code point `index` (the end when past it).
std::size_t Utf8Offset(std::string_view text, std::size_t index);

}  // namespace engine
