/*
 * Pins down how table text becomes values: cutting a file into pieces, turning pieces into
 * numbered rows of fields, and reading fields as integers, decimals or comma-separated lists. The
 * inputs are literals, so no table files are needed. Malformed numbers must be refused as a whole,
 * never read up to the first bad character.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/GameTableManager.h"
#include "tables/TableText.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

using Views = std::vector<std::string_view>;

TEST(TableText, RowSeparators) {
    struct Case {
        std::string text;
        Views rows;
    };
    // The text after the last separator is always a piece, even when empty, so a closing CR LF
    // adds one and empty text gives one.
    const std::vector<Case> cases = {
        {"h\r\na|b\r\nc\r\n", {"h", "a|b", "c", ""}},
        {"h\r\na;b\r\n", {"h", "a", "b", ""}},  // ';' separates rows too
        {"h\r\na\nb\r\n", {"h", "a\nb", ""}},   // LF alone does not
        {"h\r\na\rb\r\n", {"h", "a\rb", ""}},   // nor CR alone
        {"h\r\r\na\r\n", {"h\r", "a", ""}},     // CR before CR LF stays in the row
        {"h\r\na", {"h", "a"}},                 // no final line break
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTableText(c.text), c.rows) << '"' << c.text << '"';
}

TEST(TableText, RowsSkipHeaderAndLastPieceAndKeepNumbers) {
    // The header counts as row 0, so data starts at 1. The blank line stays as row 2 with a single
    // empty field, and "lost" is dropped because no line break follows it.
    const std::vector<TableRow> rows = SplitTableRows("head|x\r\n1|a||\r\n\r\n2|b\r\nlost");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_iRow, 1);
    EXPECT_EQ(rows[0].m_Fields, (std::vector<std::string>{"1", "a", "", ""}));  // empty fields count
    EXPECT_EQ(rows[1].m_iRow, 2);
    EXPECT_EQ(rows[1].m_Fields, (std::vector<std::string>{""}));
    EXPECT_EQ(rows[2].m_iRow, 3);
    EXPECT_EQ(rows[2].m_Fields, (std::vector<std::string>{"2", "b"}));

    EXPECT_THAT(SplitTableRows(""), IsEmpty());
    EXPECT_THAT(SplitTableRows("header only\r\n"), IsEmpty());
}

TEST(TableText, IntegersParseFullyIn32Bits) {
    EXPECT_EQ(ParseTableInt("0"), 0);
    EXPECT_EQ(ParseTableInt("-17"), -17);
    EXPECT_EQ(ParseTableInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit an int, so the minimum can't be
    // negated from a literal.
    EXPECT_EQ(ParseTableInt("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"", "2147483648", "-2147483649", "12a", "a12", " 1", "1 ", "1.5", "+1", "0x10"}) {
        EXPECT_FALSE(ParseTableInt(bad).has_value()) << bad;
    }
}

TEST(TableText, DecimalsUseDotAndMustBeFinite) {
    EXPECT_FLOAT_EQ(*ParseTableFloat("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(*ParseTableFloat("3"), 3.0f);
    EXPECT_FLOAT_EQ(*ParseTableFloat("-1.25"), -1.25f);
    for (const char* bad : {"", "0,5", "1.5x", "inf", "nan", "1e3", " 1"}) {
        EXPECT_FALSE(ParseTableFloat(bad).has_value()) << bad;
    }
}

TEST(TableText, DotSplit) {
    struct Case {
        const char* source;
        bool ok;
        std::vector<int> values;
    };
    const std::vector<Case> cases = {
        {"", true, {}},  // an empty list, not a list with one 0
        {"7", true, {7}},    {"3,1,2", true, {3, 1, 2}}, {"-1,0,853", true, {-1, 0, 853}},
        {"1,,2", false, {}}, {"1,2,", false, {}},        {"1;2", false, {}},
        {"x", false, {}},
    };
    for (const Case& c : cases) {
        // A failed parse must leave the list empty too: "1,,2" gives neither 99 nor the 1 already
        // read.
        std::vector<int> dest = {99};  // the old content never survives
        EXPECT_EQ(GameTableManager::DotSplit(dest, c.source), c.ok) << c.source;
        EXPECT_EQ(dest, c.values) << c.source;
    }
}

}  // namespace
}  // namespace stylist
