/*
 * Checks the text format of answer lines in both directions: a line is cut into command, result
 * and payload, the payload into records at '&', and a record into fields at a backtick. Tables of
 * literal text cover the cutting; then a payload made by the builder is wrapped in a line and read
 * back through the same functions. The last test shows what the builder does with field bytes that
 * would pass for separators.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "protocol/Answer.h"

namespace {

using ::testing::HasSubstr;

using protocol::AnswerLine;
using protocol::BuildAnswerLine;
using protocol::PayloadBuilder;
using protocol::SplitAnswerLine;
using protocol::SplitFields;
using protocol::SplitRecords;
using Pieces = std::vector<std::string_view>;

struct LineCase {
    std::string line;
    bool accepted;
    AnswerLine expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is shown by its
// line and not by the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.line);
}

class AnswerLineSplit : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnswerLineSplit, SplitsTheHeadAtTheFirstAmpersand) {
    const LineCase& c = GetParam();
    const std::optional<AnswerLine> got = SplitAnswerLine(c.line);
    ASSERT_EQ(got.has_value(), c.accepted) << c.line;
    // A refused line has no value to read, and its `expected` is left empty in the table.
    if (!got) return;
    EXPECT_EQ(got->command, c.expected.command);
    EXPECT_EQ(got->result, c.expected.result);
    EXPECT_EQ(got->payload, c.expected.payload);
}

// Only the text before the first '&' is searched for '?', and it must hold exactly one. In the
// first case the head is "login?1" and the payload keeps all the rest, its closing '&' included.
// Command, result and payload may each be empty, as "?&" shows.
INSTANTIATE_TEST_SUITE_P(Lines, AnswerLineSplit,
                         ::testing::Values(LineCase{"login?1&abc`12&", true, {"login", "1", "abc`12&"}},
                                           LineCase{"error?7&can't do that & why?&",
                                                    true,
                                                    {"error", "7", "can't do that & why?&"}},
                                           LineCase{"getmaillist?1&", true, {"getmaillist", "1", ""}},
                                           LineCase{"?&", true, {"", "", ""}},
                                           LineCase{"login?1", false, {}},       // head alone
                                           LineCase{"login?1?2&x&", false, {}},  // two '?'
                                           LineCase{"login1&x?y&", false, {}},   // '?' only in the payload
                                           LineCase{"", false, {}}));

TEST(AnswerPayload, SplitsRecordsDroppingTheLastPiece) {
    // "1`a&2`b&" is cut into "1`a", "2`b" and an empty last piece, which is dropped. Without the
    // closing '&' the last piece is "2`b" and is dropped just the same. Empty pieces in between
    // give no record.
    const std::pair<std::string, Pieces> cases[] = {
        {"", {}},
        {"&", {}},
        {"12`abc&", {"12`abc"}},
        {"1`a&2`b&", {"1`a", "2`b"}},
        {"1`a&2`b", {"1`a"}},  // unterminated tail is not a record
        {"1&&2&", {"1", "2"}},
    };
    for (const auto& [payload, records] : cases) EXPECT_EQ(SplitRecords(payload), records) << payload;
}

TEST(AnswerPayload, SplitsFieldsKeepingEveryPiece) {
    EXPECT_EQ(SplitFields("12`abc"), (Pieces{"12", "abc"}));
    // Fields are known by position, so empty ones count: three backticks give four fields.
    EXPECT_EQ(SplitFields("a``b`"), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(SplitFields(""), (Pieces{""}));
    EXPECT_EQ(SplitFields("-1"), (Pieces{"-1"}));
}

TEST(AnswerPayload, BuilderOutputReadsBack) {
    const std::vector<std::string> dynamic = {"3", "\xEA\xB0\x80", ""};
    PayloadBuilder builder;
    builder.Record({"1", "a?b"}).Record(dynamic);
    EXPECT_EQ(builder.Text(), "1`a?b&3`\xEA\xB0\x80`&");

    const std::string line = BuildAnswerLine("getmaillist", "1", builder.Text());
    EXPECT_EQ(line, "getmaillist?1&" + builder.Text());
    const std::optional<AnswerLine> answer = SplitAnswerLine(line);
    ASSERT_TRUE(answer.has_value());
    // The pieces are string views, so `line` and `answer` have to outlive the comparisons below.
    const Pieces records = SplitRecords(answer->payload);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(SplitFields(records[1]), (Pieces{"3", "\xEA\xB0\x80", ""}));
}

TEST(AnswerPayload, BuilderNeverLetsAFieldSplitARecord) {
    // The capture has to exist before Record runs, or the message about the separator would be
    // missed.
    base::ScopedLogCapture log;
    PayloadBuilder builder;
    builder.Record({"a&b", "c`d\ne"});
    // '&', the backtick and the line feed each become one space, which leaves one record of two
    // fields.
    EXPECT_EQ(builder.Text(), "a b`c d e&");
    EXPECT_THAT(log.Text(), HasSubstr("separator"));
    EXPECT_FALSE(protocol::IsSafePayloadField("x&"));
    EXPECT_TRUE(protocol::IsSafePayloadField("x?y=z"));
}

}  // namespace
