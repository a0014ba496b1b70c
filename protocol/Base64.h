#pragma once
// Base64 with the standard alphabet and '=' padding, on one line.

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

std::string Base64Encode(std::string_view bytes);

// Strict: any character outside the alphabet (whitespace included), a length
// that is not a multiple of four, misplaced padding or non-zero pad bits gives
// nullopt. The empty text decodes to no bytes.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace protocol
