#pragma once
// The labels' colour markup: "[RRGGBB]" starts a colour, "[-]" goes back to
// the colour before it. Anything else in brackets is ordinary text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one colour each; untinted text takes `base`.
// Markup colours replace red, green and blue and keep the base alpha.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base);
// The text as shown, without the markup.
std::string StripColorMarkup(std::string_view text);
// "RRGGBB" or "RRGGBBAA" (no '#') into a colour; false when malformed.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
