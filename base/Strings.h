#pragma once
// Small string helpers shared by every layer.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace base {

inline constexpr std::string_view kAsciiSpace = " \t\r\n";

// `text` without the leading and trailing characters of `spaces`.
constexpr std::string_view Trim(std::string_view text, std::string_view spaces = kAsciiSpace) {
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// The whole of `text` as a number, or nothing: no spaces, no sign but a
// leading '-', no trailing characters, nothing out of range.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace base
