/*
 * Checks that UTF-8 validation is strict, that length is counted in code points rather than bytes,
 * and that an encoded code point decodes to itself.
 */
#include <gtest/gtest.h>

#include "base/Utf8.h"

namespace {

using base::IsValidUtf8;

TEST(Utf8, ValidatesStrictly) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"ascii", true},
        {"\xEA\xB0\x80\xEB\x82\x98", true},  // Hangul
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
        {"\xF4\x90\x80\x80", false},         // above U+10FFFF
        {"\xED\xA0\x80", false},             // surrogate
        {"\xC0\xAF", false},                 // overlong
        {"\xE0\x80\xAF", false},             // overlong
        {"\xEA\xB0", false},                 // cut short
        {"\x80", false},                     // stray continuation
        {"\xFF", false},
        {"\xEA\x41\x80", false},  // continuation missing
    };
    // The two limits differ by one code point: F4 8F BF BF is U+10FFFF, while F4 90 80 80 would be
    // U+110000.
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8, CountsCodePointsAndEncodes) {
    EXPECT_EQ(base::Utf8Length(""), 0u);
    // Characters of 1, 3 and 4 bytes: 8 bytes, but 3 code points.
    EXPECT_EQ(base::Utf8Length("a\xEA\xB0\x80\xF0\x9F\x98\x80"), 3u);
    // These cover encoded lengths of 1, 2, 3 and 4 bytes.
    for (char32_t cp : {U'\x24', U'\xA2', U'\x20AC', U'\xAC00', U'\x10348', U'\x10FFFF'}) {
        std::string text;
        base::AppendUtf8(text, cp);
        const base::Utf8Char c = base::DecodeUtf8At(text, 0);
        EXPECT_TRUE(c.valid);
        EXPECT_EQ(c.codePoint, cp);
        EXPECT_EQ(c.length, text.size());
    }
    std::string surrogate;
    base::AppendUtf8(surrogate, 0xD800);
    // A surrogate has no valid encoding, so U+FFFD is written in its place.
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
