// The placeholder formatter: every placeholder form the texts use, and broken
// patterns coming back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"

namespace engine {
namespace {

// Feeds a table of patterns, arguments and expected strings through the vector form of Format,
// then checks the variadic form with arguments of mixed types. A new placeholder rule needs just
// one more row in the table.
struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(FormatTest, Cases) {
    // 1234.5 tells the rounding rules apart, since half-to-even would give 1,234. -0.4 must lose
    // its sign once it rounds to zero. The lowest int64 has no positive counterpart in that type,
    // so negating it before grouping would overflow. In {0:000} the sign is not counted in the
    // width: -5 becomes -005. {0:N} is a valid form meaning two decimals, although it stands among
    // the broken patterns.
    const std::vector<FormatCase> cases = {
        {"{0}", {42}, "42"},
        {"{0} and {1}, {0}", {"a", "b"}, "a and b, a"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234567}, "-1,234,567"},
        {"{0:N0}", {999}, "999"},
        {"{0:N0}", {0}, "0"},
        {"{0:N0}", {1234.5}, "1,235"},  // half away from zero
        {"{0:N0}", {-0.4}, "0"},
        {"{0:N1}", {1234.56}, "1,234.6"},
        {"{0:N2}", {1000000}, "1,000,000.00"},
        {"{0:N0}", {static_cast<std::int64_t>(-9223372036854775807LL - 1)}, "-9,223,372,036,854,775,808"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:00}:{1:00}", {7, 3}, "07:03"},
        {"{0:000}", {-5}, "-005"},
        {"{0:00}", {4.6}, "05"},
        {"{0}", {0.5}, "0.5"},
        {"{0}", {2.0}, "2"},
        {"{0:N0}", {"text"}, "text"},  // text ignores number formats
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {1}, "{1}"},
        {"no placeholders", {}, "no placeholders"},
        {"", {}, ""},
        {"[FF0000]{0}[-] left", {3}, "[FF0000]3[-] left"},
        // Broken: the whole pattern as it stands.
        {"{1}", {1}, "{1}"},
        {"a {0} {", {1}, "a {0} {"},
        {"{", {}, "{"},
        {"}", {}, "}"},
        {"{x}", {1}, "{x}"},
        {"{0", {1}, "{0"},
        {"{}", {1}, "{}"},
        {"{-1}", {1}, "{-1}"},
        {"{0:X4}", {1}, "{0:X4}"},
        {"{0:N}", {1.5}, "1.50"},
        {"{0:N99}", {1}, "{0:N99}"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
    }
}

TEST(FormatTest, VariadicFormTakesMixedArguments) {
    EXPECT_EQ(Format("{0} has {1:N0} jewels ({2:00}%)", std::string("Mina"), 12500, 7),
              "Mina has 12,500 jewels (07%)");
    // 1.25 is exact in binary, so widening the float adds no stray digits.
    EXPECT_EQ(Format("{0}", 1.25f), "1.25");
}

}  // namespace
}  // namespace engine
