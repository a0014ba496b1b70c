// Field reading of answer records: what counts as a number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/net/AnswerRecord.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

// Feeds literal texts to the static number parsers, then a small backtick-separated record to the
// field readers. The parser tests need no record; the last test reads one record whose fields
// share a single error state, so the order of its reads decides which message is logged.
TEST(AnswerRecord, NumbersMustBeWholeDecimalTexts) {
    struct Case {
        const char* text;
        bool isInt;
        bool isInt64;
        bool isReal;
    };
    const Case cases[] = {
        {"42", true, true, true},          {"-1", true, true, true},
        {"2147483647", true, true, true},  {"2147483648", false, true, true},
        {"4000000000", false, true, true}, {"", false, false, false},
        {"+5", false, false, false},       {" 5", false, false, false},
        {"5 ", false, false, false},       {"12x", false, false, false},
        {"8.1", false, false, true},       {"1e3", false, false, true},
        {"nan", false, false, false},      {"inf", false, false, false},
    };
    for (const Case& c : cases) {
        int i = 0;
        std::int64_t l = 0;
        double d = 0.0;
        EXPECT_EQ(AnswerRecord::ParseInt(c.text, i), c.isInt) << c.text;
        EXPECT_EQ(AnswerRecord::ParseInt64(c.text, l), c.isInt64) << c.text;
        EXPECT_EQ(AnswerRecord::ParseDouble(c.text, d), c.isReal) << c.text;
    }
}

TEST(AnswerRecord, SinglePrecisionVersionCompare) {
    float f = 0.0f;
    // The float nearest 8.1 is about 8.1000004, so widened to double it lies above the double 8.1,
    // while 8.09 stays below it.
    ASSERT_TRUE(AnswerRecord::ParseFloat("8.1", f));
    EXPECT_GT(static_cast<double>(f), 8.1);
    ASSERT_TRUE(AnswerRecord::ParseFloat("8.09", f));
    EXPECT_LT(static_cast<double>(f), 8.1);
}

TEST(AnswerRecord, ABadFieldMarksTheRecordOnceAndLogsOnce) {
    base::ScopedLogCapture log;
    // Two backticks make three fields: "7", "x" and an empty one after the last separator.
    AnswerRecord record("test", "7`x`");
    EXPECT_EQ(record.FieldCount(), 3u);
    EXPECT_EQ(record.Int(0), 7);
    EXPECT_EQ(record.Text(2), "");
    EXPECT_TRUE(record.Ok());
    EXPECT_EQ(record.Int(1), 0);
    EXPECT_EQ(record.Text(5), "");
    EXPECT_FALSE(record.Ok());
    EXPECT_FALSE(record.Ok());
    EXPECT_THAT(log.Text(), HasSubstr("answer \"test\": record skipped, field 1 is not a 32-bit integer"));
    // First and last match coincide when the phrase occurs once; the check above already rules out
    // npos for both.
    EXPECT_EQ(log.Text().find("record skipped"), log.Text().rfind("record skipped"));
}

}  // namespace
}  // namespace stylist::test
