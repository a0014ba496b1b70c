// Time as the game shows it: countdowns, the Korean wall clock, and the
// seconds left on the server clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "client/app/GameClock.h"
#include "client/app/Main.h"

namespace stylist {
namespace {

TEST(GameClock, TimeLeftAndTheWallClockReadAsTheyShould) {
    // 3723 is 1 * 3600 + 2 * 60 + 3. Hours are not wrapped at 24 and may grow to three digits, as
    // 360000 / 3600 = 100 shows.
    EXPECT_EQ(CountdownText(3723), "01:02:03");
    EXPECT_EQ(CountdownText(360000), "100:00:00");
    EXPECT_EQ(CountdownText(59), "00:00:59");
    // One zone (Korean time) and one dial (24 hours) for the room clock and every date.
    struct Case {
        double serverTime;
        const char* clock;
        const char* date;
    };
    for (const Case& c :
         {Case{0, "09:00", "1970-01-01 09:00"}, Case{4 * 3600, "13:00", "1970-01-01 13:00"},
          Case{15 * 3600, "00:00", "1970-01-02 00:00"},
          Case{3 * 3600 + 59 * 60 + 59.9, "12:59", "1970-01-01 12:59"},
          Case{1700000000, "07:13", "2023-11-15 07:13"}, Case{1709218800, "00:00", "2024-03-01 00:00"}}) {
        // Nine hours are added to UTC, so 15:00 UTC is already midnight of the next day. Seconds
        // are cut off, not rounded: 59.9 seconds past 12:59 still reads 12:59.
        EXPECT_EQ(KoreaClockText(c.serverTime), c.clock) << c.serverTime;
        EXPECT_EQ(KoreaDateTimeText(c.serverTime), c.date) << c.serverTime;
    }
}

TEST(GameClock, ServerDatesReadInTheGamesStyleAndOtherTextsShowAsSent) {
    struct Case {
        const char* sent;
        const char* shown;
    };
    for (const Case& c :
         {Case{"2024-05-01 10:00", "2024-05-01 10:00"}, Case{"2024-05-01 22:05:59", "2024-05-01 22:05"},
          Case{"2024-05-01", "2024-05-01 00:00"}, Case{"yesterday", "yesterday"},
          Case{"2024-02-30 10:00", "2024-02-30 10:00"}, Case{"", ""}}) {
        // A text that parses as a date is rewritten to the minute, and a date alone gains 00:00.
        // One that doesn't parse, including the impossible 30 February, is shown unchanged.
        EXPECT_EQ(ServerDateText(c.sent), c.shown) << c.sent;
    }
}

TEST(GameClock, TheServersDayTurnsAtMidnightUtc) {
    EXPECT_EQ(ServerDay(86399.9), 0);
    EXPECT_EQ(ServerDay(86400.0), 1);
    // 1700000000 / 86400 is about 19675.9, and the day is the whole part.
    EXPECT_EQ(ServerDay(1700000000), 19675);
    // The division rounds down; truncation would put the half second before the epoch into day 0.
    EXPECT_EQ(ServerDay(-0.5), -1);
    EXPECT_EQ(ServerDay(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(GameClock, SecondsLeftAreTruncatedAndABrokenClockClamps) {
    // The server time is a static shared with other tests, so it is kept here and put back at the
    // end. The checks in between don't stop the test, so the restoring line is reached even when
    // one fails.
    const double saved = Main::m_ServerTime;
    struct Case {
        double now;
        std::int64_t end;
        int left;
    };
    for (const Case& c :
         {Case{100.4, 200, 99}, Case{199.9, 200, 0}, Case{200.5, 200, 0}, Case{202.0, 200, -2},
          Case{0.0, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
          Case{1e300, 0, std::numeric_limits<int>::min()}}) {
        Main::m_ServerTime = c.now;
        // The fraction is cut toward zero: 200 - 100.4 = 99.6 gives 99, and 200 - 200.5 = -0.5
        // gives 0, not -1. Differences beyond the range of int are held at its limits, since
        // converting such a double to int directly is undefined.
        EXPECT_EQ(SecondsUntil(c.end), c.left) << "now " << c.now << ", end " << c.end;
    }
    Main::m_ServerTime = saved;
}

}  // namespace
}  // namespace stylist
