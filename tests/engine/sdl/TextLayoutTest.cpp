/*
 * Checks three pieces of plain arithmetic behind the SDL backend: breaking text into lines,
 * fitting the 640 x 960 design into a window, and changing the pitch of sound samples. No window
 * or audio device is opened. Text widths come from the Measure function handed to LayoutText, so
 * the expected breaks do not depend on a font.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/PcmResample.h"
#include "engine/backends/sdl/TextLayout.h"

namespace {

using ::testing::IsEmpty;

using engine::LayoutText;
using engine::TextRun;

// 10 pixels a byte: Hangul syllables (3 bytes) are 30 wide.
int Measure(std::string_view text) {
    return static_cast<int>(text.size()) * 10;
}

// Joins the segments of each line back into plain text, so the cases compare breaks and not
// colours.
std::vector<std::string> Lines(const std::vector<TextRun>& runs, int wrap) {
    std::vector<std::string> out;
    for (const auto& line : LayoutText(runs, wrap, Measure)) {
        std::string text;
        for (const auto& segment : line.segments) text += segment.text;
        out.push_back(text);
    }
    return out;
}

TEST(TextLayout, BreaksLines) {
    const engine::Color white;
    struct Case {
        std::string text;
        int wrap;
        std::vector<std::string> lines;
    };
    // A wrap of 0 sets no limit. At 60, "hello" is 50 wide and "hello world" 110, so the second
    // word moves down. At 100 the two Korean words need 30 + 10 + 90 = 130, so the 90 wide one
    // moves down whole.
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\r\n\nb", 0, {"a", "", "b"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word wider than the line is cut
        {"\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80", 60, {"\xEA\xB0\x80\xEA\xB0\x80", "\xEA\xB0\x80"}},
        // Korean wraps between words, never inside one that fits a line.
        {"\xEA\xB0\x80 \xEB\xB0\x9B\xEC\x95\x84\xEC\x9A\x94",
         100,
         {"\xEA\xB0\x80", "\xEB\xB0\x9B\xEC\x95\x84\xEC\x9A\x94"}},
        // Ideographs may break between any two.
        {"\xE4\xB8\xAD \xE4\xB8\xAD\xE4\xB8\xAD", 70, {"\xE4\xB8\xAD \xE4\xB8\xAD", "\xE4\xB8\xAD"}},
        {"ab  cd", 40, {"ab", "cd"}},  // no spaces at a wrapped line's ends
        {"", 0, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines({{c.text, white}}, c.wrap), c.lines) << c.text << " @" << c.wrap;
}

TEST(TextLayout, KeepsColourRunsApartAndPlacesThem) {
    const engine::Color red{1, 0, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    // "ab " is 30 wide with its space, so "cde" starts at 30 and the line ends at 60.
    const auto lines = LayoutText({{"ab ", red}, {"cd", blue}, {"e", blue}}, 0, Measure);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].segments.size(), 2u);  // neighbours of one colour are merged
    EXPECT_EQ(lines[0].segments[0].text, "ab ");
    EXPECT_EQ(lines[0].segments[1].text, "cde");
    EXPECT_EQ(lines[0].segments[1].x, 30);
    EXPECT_EQ(lines[0].width, 60);
    EXPECT_EQ(lines[0].segments[1].color, blue);
}

TEST(Letterbox, WholeScaleWhenItFitsElseShrinks) {
    struct Case {
        int w, h;
        float scale;
        int x, y;
    };
    // 1400 x 2000 has room for a scale of 2.08 and takes 2, which is 1280 x 1920 and leaves
    // margins of 120 / 2 = 60 and 80 / 2 = 40. At 1279 x 1919 the scale falls to 1, and the margin
    // of 319.5 is cut to 319.
    const Case cases[] = {
        {640, 960, 1.0f, 0, 0}, {1400, 2000, 2.0f, 60, 40}, {1000, 960, 1.0f, 180, 0},
        {320, 480, 0.5f, 0, 0}, {320, 960, 0.5f, 0, 240},   {1279, 1919, 1.0f, 319, 479},
    };
    for (const Case& c : cases) {
        const engine::Viewport view = engine::FitDesign(c.w, c.h, true);
        EXPECT_FLOAT_EQ(view.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(view.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(view.y, c.y) << c.w << "x" << c.h;
    }
    // With false the scale keeps its fraction: 960 / 640 = 1.5.
    EXPECT_FLOAT_EQ(engine::FitDesign(1280, 1920, false).scale, 2.0f);
    EXPECT_FLOAT_EQ(engine::FitDesign(960, 1440, false).scale, 1.5f);
    EXPECT_EQ(engine::FitDesign(0, 100, true).width, 0);
}

TEST(PcmResample, PitchChangesLengthAndInterpolates) {
    // Two channels: left counts up, right counts down.
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 8; ++i) {
        stereo.push_back(static_cast<std::int16_t>(i * 100));
        stereo.push_back(static_cast<std::int16_t>(-i * 100));
    }
    // Eight frames at pitch 2 become 4, which is 8 values over two channels; at 0.5 they become 16
    // frames, or 32 values.
    const auto higher = engine::ResamplePitch(stereo, 2, 2.0f);
    ASSERT_EQ(higher.size(), 8u);
    EXPECT_EQ(higher[2], 200);  // frame 1 = source frame 2
    EXPECT_EQ(higher[3], -200);
    const auto lower = engine::ResamplePitch(stereo, 2, 0.5f);
    ASSERT_EQ(lower.size(), 32u);
    EXPECT_EQ(lower[2], 50);  // half way between frames 0 and 1
    // A pitch that is not a number gives the samples back unchanged.
    EXPECT_EQ(engine::ResamplePitch(stereo, 2, std::numeric_limits<float>::quiet_NaN()), stereo);
    EXPECT_THAT(engine::ResamplePitch({}, 2, 1.5f), IsEmpty());
}

}  // namespace
