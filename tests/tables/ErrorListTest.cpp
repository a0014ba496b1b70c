/*
 * Checks how ErrorList turns a '|'-separated text into codes with messages and finds a message by
 * its code. The tests build a list over one in-memory file, load it for a language, then query it.
 * Entries stay in file order, later loads add to the end, and a look-up returns the first match,
 * so the order of rows and of loads decides the answer. A code that is not there gives the empty
 * text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/Log.h"
#include "tables/ErrorList.h"
#include "tests/tables/TableFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Five of the nine data rows load: both with code 100, then 101, 20000 and 20700. The other four
// each break one rule: an empty code, an empty Korean text, two fields instead of three, and a
// code that is not a number.
constexpr const char* kFile =
    "code|kor|eng\r\n"
    "100|한국어 백|English hundred\r\n"
    "101|{0} 보석|{0} jewels\r\n"
    "100|중복|duplicate\r\n"
    "|빈 코드|empty code\r\n"
    "102||no korean\r\n"
    "103|짧음\r\n"
    "abc|글자|letters\r\n"
    "20000|닉네임|Nickname\r\n"
    "20700|끝|Last\r\n";

ErrorList MakeList() {
    return ErrorList(test::MapReader({{"GameTable/ErrorList", kFile}}));
}

TEST(ErrorList, EmptyBeforeLoading) {
    ErrorList list = MakeList();
    EXPECT_THAT(list.m_ErrorList, IsEmpty());
    for (int code : {0, 100, 143, 20000}) EXPECT_EQ(list.GetErrorText(code), "");
}

TEST(ErrorList, LoadsTheChosenLanguageAndSkipsBadRows) {
    base::SetLogLevel(base::LogLevel::Debug);
    base::ScopedLogCapture log;
    ErrorList korean = MakeList();
    korean.Load_ErrorListFile("GameTable/ErrorList", 0);
    ErrorList english = MakeList();
    english.Load_ErrorListFile("GameTable/ErrorList", 1);

    EXPECT_EQ(korean.GetErrorText(100), "한국어 백");  // first of the two rows with code 100
    EXPECT_EQ(english.GetErrorText(100), "English hundred");
    EXPECT_EQ(english.GetErrorText(101), "{0} jewels");
    EXPECT_EQ(english.GetErrorText(102), "");  // an empty Korean text skips the row in both languages
    EXPECT_EQ(english.GetErrorText(103), "");
    EXPECT_EQ(english.GetErrorText(99999), "");
    ASSERT_EQ(english.m_ErrorList.size(), 5u);
    EXPECT_EQ(english.m_ErrorList[2].m_Index, 100);  // file order kept
    EXPECT_EQ(english.m_ErrorList[2].m_Text, "duplicate");
    // Row numbers start at 1 after the header and count dropped rows too, so code 103 is row 6
    // although rows 4 and 5 were not kept.
    EXPECT_THAT(log.Text(), HasSubstr("GameTable/ErrorList row 6 skipped: 2 fields, needs 3"));
    EXPECT_THAT(log.Text(),
                HasSubstr("GameTable/ErrorList row 7 skipped: column 0 is not an integer (\"abc\")"));
}

TEST(ErrorList, LoadingTwiceAppendsAndTheFirstCopyWins) {
    ErrorList list = MakeList();
    list.Load_ErrorListFile("GameTable/ErrorList", 1);
    const std::size_t once = list.m_ErrorList.size();
    // The second load is in the other language, so the English answer below can only come from the
    // first load's copy.
    list.Load_ErrorListFile("GameTable/ErrorList", 0);
    EXPECT_EQ(list.m_ErrorList.size(), 2 * once);
    EXPECT_EQ(list.GetErrorText(100), "English hundred");
}

TEST(ErrorList, MissingFileOrUnknownLanguage) {
    base::ScopedLogCapture log;
    ErrorList list = MakeList();
    list.Load_ErrorListFile("GameTable/Nothing", 1);
    EXPECT_THAT(list.m_ErrorList, IsEmpty());
    // The missing file added nothing, so the text found for code 100 comes from this load alone.
    list.Load_ErrorListFile("GameTable/ErrorList",
                            7);  // falls back to Korean rather than reading past the row
    EXPECT_EQ(list.GetErrorText(100), "한국어 백");
}

TEST(ErrorList, InitVoidDefaultTextOffersEveryLabelCode) {
    ErrorList list = MakeList();
    list.Load_ErrorListFile("GameTable/ErrorList", 1);
    std::map<int, std::string> offered;
    list.InitVoidDefaultText([&](int id, const std::string& text) { offered[id] = text; });
    // The map holds distinct codes, so 701 entries with first key 20000 and last key 20700 prove
    // the range has no hole.
    ASSERT_EQ(offered.size(), 701u);
    EXPECT_EQ(offered.begin()->first, 20000);
    EXPECT_EQ(offered.rbegin()->first, 20700);
    EXPECT_EQ(offered[20000], "Nickname");
    EXPECT_EQ(offered[20700], "Last");
    EXPECT_EQ(offered[20001], "");  // absent: the label gets the empty text
    EXPECT_EQ(offered.count(100), 0u);

    // Before any load every label is offered the empty text.
    std::size_t calls = 0;
    MakeList().InitVoidDefaultText([&](int, const std::string& text) {
        ++calls;
        EXPECT_EQ(text, "");
    });
    // The text check inside the callback would also pass if it were never called; the count rules
    // that out.
    EXPECT_EQ(calls, 701u);
}

}  // namespace
}  // namespace stylist
