#pragma once
// Line breaking of coloured text runs: lines break at '\n', and when a
// width is given, before a word that would not fit; Korean words break at
// spaces like Latin ones, ideographs and other wide characters may break
// anywhere, and a word wider than a line is cut.
// Measuring is left to the caller, so the rules are testable without a font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/ColorMarkup.h"

namespace engine {

struct TextSegment {
    std::string text;
    Color color;
    int x = 0;  // from the line's start
    int width = 0;
};

struct TextLine {
    std::vector<TextSegment> segments;
    int width = 0;
};

using MeasureText = std::function<int(std::string_view)>;

// `wrapWidth` <= 0: no wrapping. Trailing spaces of a wrapped line are dropped.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int wrapWidth, const MeasureText& measure);

}  // namespace engine
