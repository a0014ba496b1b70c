// Shared helpers: the word filter on the shipped list, Korean time, grades,
// the near-value steps, and the frame-rate label.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/app/CommonFuctions.h"
#include "client/app/FPSSHOW.h"
#include "engine/backends/headless/HeadlessClock.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {
namespace {

// The file is opened in binary so that any carriage returns reach the list loader unchanged on
// every platform. A file that can't be opened gives an empty string, which the word count in the
// first test would expose.
std::string ShippedBadWords() {
    std::ifstream in(std::string(STYLIST_SOURCE_ROOT) + "/assets/text/BadWords.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CommonFuctionsTest, BadWordsAreCaughtAsSubstringsWhateverTheCaseOfLatinLetters) {
    CommonFuctions::LoadBadmentList(ShippedBadWords());
    // Adding or removing a word in the shipped list means changing this number, and the same one
    // in the test of the real scene's start.
    EXPECT_EQ(CommonFuctions::m_BadmentList.size(), 391u);
    struct Case {
        const char* nickname;
        bool caught;
    };
    for (const Case& c :
         {Case{"admin", true}, Case{"ADMIN", true}, Case{"Admin", true}, Case{"ＡＤＭＩＮ", true},
          Case{"superAdmin99", true}, Case{"admi n", false}, Case{"시발", true}, Case{"나는시발점", true},
          Case{"예쁜소녀", false}, Case{"", false}}) {
        // Matching is by substring, so "superAdmin99" is caught, but spaces are not skipped and
        // "admi n" passes.
        EXPECT_EQ(CommonFuctions::isContainBadMent(c.nickname), c.caught) << c.nickname;
    }
}

TEST(CommonFuctionsTest, WordListSkipsBlankLinesAndCarriageReturns) {
    CommonFuctions::LoadBadmentList("abc\r\n\n\r\nxyz");
    EXPECT_EQ(CommonFuctions::m_BadmentList, (std::vector<std::string>{"abc", "xyz"}));
    // An empty word is a substring of every nickname, so keeping a blank line would refuse them
    // all.
    EXPECT_FALSE(CommonFuctions::isContainBadMent("hello")) << "a blank line is no word";
    // The list is shared by the whole process, so the shipped one is put back for whatever runs
    // next.
    CommonFuctions::LoadBadmentList(ShippedBadWords());
}

TEST(CommonFuctionsTest, KoreanTime) {
    // The argument is an hour in Korea, nine hours ahead of UTC, and the result is in seconds: 9
    // gives 0, and 0 gives -9 * 3600 = -32400.
    EXPECT_EQ(CommonFuctions::GetKorTime(9), 0);
    EXPECT_EQ(CommonFuctions::GetKorTime(0), -32400);
    EXPECT_EQ(CommonFuctions::strToTime("1970-01-01 09:00:00"), 0);
    EXPECT_EQ(CommonFuctions::strToTime("1970-01-01 00:00:00"), -32400);
    // 21:30:15 in Korea is 12:30:15 UTC on the same day. A date alone means midnight in Korea, and
    // a fraction of a second is dropped.
    EXPECT_EQ(CommonFuctions::strToTime("2024-02-29 21:30:15"), 1709209815);
    EXPECT_EQ(CommonFuctions::strToTime("2024-02-29"), 1709132400);
    EXPECT_EQ(CommonFuctions::strToTime("2024-02-29T21:30:15.999"), 1709209815);
    for (const char* bad : {"", "yesterday", "2023-02-29 00:00:00", "2024-13-01", "2024-01-01 24:00:00",
                            "2024-01-01 10:00:00 junk"}) {
        // The calendar is checked, not only the digits: 2023 has no 29 February. Hour 24 and
        // trailing text are refused as well.
        EXPECT_EQ(CommonFuctions::strToTime(bad), std::nullopt) << bad;
    }
}

TEST(CommonFuctionsTest, GradeColoursAndNames) {
    EXPECT_EQ(CommonFuctions::GetGradeColor(1), "695346");
    EXPECT_EQ(CommonFuctions::GetGradeColor(11), "F53400");
    // Grades just outside 1 to 11 fall back to white instead of failing.
    EXPECT_EQ(CommonFuctions::GetGradeColor(0), "FFFFFF");
    EXPECT_EQ(CommonFuctions::GetGradeColor(12), "FFFFFF");
    // The trailing space belongs to the name, so it can be put straight in front of other text; an
    // unknown grade gives nothing at all.
    EXPECT_EQ(CommonFuctions::GetRuneGradeName(2), "[F89A4C]중급[-] ");
    EXPECT_EQ(CommonFuctions::GetRuneGradeName(4), "");
}

TEST(CommonFuctionsTest, NearValueSteps) {
    struct Case {
        int target;
        int unit;
        const char* expected;
    };
    for (const Case& c :
         {Case{12, 1, "10"}, Case{6, 1, "5"}, Case{240, 10, "250"}, Case{0, 1, "1"}, Case{-50, 1, "1"},
          Case{3000000, 1, "1000000"}, Case{5, 0, "0"}, Case{2147483647, 1000, "1000000000"}}) {
        // The result is a step multiplied by the unit, so 240 in units of 10 gives 250 and a unit
        // of 0 gives 0. Targets of 0 and below take the lowest step. The steps stop at 1000000,
        // which keeps even the largest int in units of 1000 at 1000000000.
        EXPECT_EQ(CommonFuctions::AnalyticsNearValue(c.target, c.unit), c.expected)
            << c.target << " x " << c.unit;
    }
}

TEST(FPSSHOWTest, ShowsTheSmoothedRate) {
    engine::Platform platform;
    // The clock must be in place before the platform is moved into the app. Its fixed step makes
    // the smoothed rate exact, with no dependence on the machine's speed.
    platform.clock = std::make_unique<engine::HeadlessClock>();  // frames of exactly 1/30 s
    engine::App app(std::move(platform));
    engine::Node& node = app.GetScene().Root().AddChild("FPS");
    auto& label = node.AddComponent<engine::Label>();
    // The label is attached before the first frame runs.
    node.AddComponent<FPSSHOW>().m_Text = &label;
    app.RunFrames(10);
    EXPECT_EQ(label.Text(), "30 FPS");
}

}  // namespace
}  // namespace stylist
