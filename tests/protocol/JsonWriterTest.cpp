/*
 * Checks the JSON text written for a record: first the escaping of single strings, then whole
 * objects, then the record's own lookup. The output is pure ASCII, since characters outside the
 * printable ASCII range are written as escapes, and it has no whitespace between members. That
 * makes the text the same on each run, byte for byte.
 */
#include <gtest/gtest.h>

#include "protocol/JsonWriter.h"

namespace {

using protocol::AppendJsonString;
using protocol::Record;
using protocol::WriteJsonObject;

struct EscapeCase {
    std::string input;
    std::string expected;  // without the surrounding quotes
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.input);
}

class JsonEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscaping, WritesTheTableExactly) {
    std::string out;
    // The function appends to `out` and writes the surrounding quotes itself.
    AppendJsonString(out, GetParam().input);
    EXPECT_EQ(out, "\"" + GetParam().expected + "\"");
}

// Beyond U+FFFF, 0x10000 is subtracted and the rest split into two ten-bit halves: U+1F600 leaves
// 0xF600, whose halves 0x3D and 0x200 give D83D and DE00. The literal "a\xFF" is kept apart from
// "b" because a hex escape would take the 'b' as another digit. The string that starts with NUL
// needs its explicit length.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonEscaping,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"plain text ~!", "plain text ~!"},
                      EscapeCase{"\xEA\xB0\x80", "\\uAC00"},  // Hangul U+AC00, upper-case hex
                      EscapeCase{"\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84", "\\uB2C9\\uB124\\uC784"},
                      EscapeCase{"say \"hi\"", "say \\\"hi\\\""}, EscapeCase{"a\\b", "a\\\\b"},
                      EscapeCase{"a/b", "a/b"},  // solidus unchanged
                      EscapeCase{"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
                      EscapeCase{std::string("\0\x01\x0B\x1F", 4), "\\u0000\\u0001\\u000B\\u001F"},
                      EscapeCase{"\x7F", "\\u007F"},            // DEL is not printable
                      EscapeCase{"caf\xC3\xA9", "caf\\u00E9"},  // everything above 126
                      EscapeCase{"\xEF\xBF\xBF", "\\uFFFF"},
                      EscapeCase{"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},  // beyond U+FFFF: surrogate pair
                      EscapeCase{"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\\uD800\\uDC00\\uDBFF\\uDFFF"},
                      // Invalid UTF-8: one replacement character per bad byte.
                      EscapeCase{"a\xFF"
                                 "b",
                                 "a\\uFFFDb"},
                      EscapeCase{"\xEA\xB0", "\\uFFFD\\uFFFD"},
                      EscapeCase{"\xC0\xAF", "\\uFFFD\\uFFFD"},             // overlong '/'
                      EscapeCase{"\xED\xA0\x80", "\\uFFFD\\uFFFD\\uFFFD"},  // encoded surrogate
                      EscapeCase{"\x80\xEA\xB0\x80", "\\uFFFD\\uAC00"}));

TEST(JsonWriter, WritesMembersInRecordOrderWithoutWhitespace) {
    EXPECT_EQ(WriteJsonObject(Record{}), "{}");

    Record record;
    record.Set("select", "login");
    record.Set("GoogleID", "device-1");
    record.Set("UserNickName", "\xEA\xB0\x80\"/");
    record.Set("UserIDLoginKey", "");
    record.Set("LoginKey", "-1");
    // Setting a name again changes the value only, so "select" is still written first.
    record.Set("select", "getcharinfo");  // replaced in place, keeps its position
    EXPECT_EQ(WriteJsonObject(record),
              R"({"select":"getcharinfo","GoogleID":"device-1","UserNickName":"\uAC00\"/",)"
              R"("UserIDLoginKey":"","LoginKey":"-1"})");
    // Member names are escaped by the same rules as values.
    EXPECT_EQ(WriteJsonObject(Record{{"k\"ey", "v"}}), R"({"k\"ey":"v"})");
}

TEST(Record, GetFindsValuesAndReportsAbsence) {
    // The third entry replaces the value of the first, which leaves two entries with "a" holding
    // "3". Names are compared with case, and a missing one gives a null pointer.
    Record record{{"a", "1"}, {"b", "2"}, {"a", "3"}};
    ASSERT_EQ(record.Entries().size(), 2u);
    ASSERT_NE(record.Get("a"), nullptr);
    EXPECT_EQ(*record.Get("a"), "3");
    EXPECT_EQ(record.Get("A"), nullptr);
    EXPECT_EQ(record.Get(""), nullptr);
}

}  // namespace
