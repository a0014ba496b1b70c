#pragma once
// Strict readers for request fields and the rules for text the server keeps.
// Stored text travels back inside answer records, so it may never hold the
// record or field separators or a line break.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class GameRules;

// Decimal, an optional '-', nothing else (no spaces, no '+').
std::optional<int> ParseInt32(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);

// Valid UTF-8 without control characters, '&' or '`'.
bool IsStorableText(std::string_view text);

constexpr std::size_t kMaxNickNameChars = 12;
// 1 to 12 characters of storable text, presentable (base::IsPresentableName), with no listed word.
bool IsAcceptableNickName(std::string_view name, const GameRules& rules);

constexpr std::size_t kCostumeSlots = 20;
// A costume string: 1 to 20 decimal int32 values joined by ','.
std::optional<std::vector<int>> ParseCostume(std::string_view text);
std::string JoinInts(const std::vector<int>& values);

}  // namespace server
