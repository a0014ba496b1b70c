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
    EXPECT_EQ(CountdownText(3723), "01:02:03");
    EXPECT_EQ(CountdownText(360000), "100:00:00");
    EXPECT_EQ(CountdownText(59), "00:00:59");
    struct Case {
        double serverTime;
        const char* shown;
    };
    for (const Case& c : {Case{0, "09:00"}, Case{4 * 3600, "01:00"}, Case{15 * 3600, "12:00"},
                          Case{3 * 3600 + 59 * 60 + 59.9, "12:59"}, Case{1700000000, "07:13"}}) {
        EXPECT_EQ(KoreaClockText(c.serverTime), c.shown) << c.serverTime;
    }
}

TEST(GameClock, SecondsLeftAreTruncatedAndABrokenClockClamps) {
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
        EXPECT_EQ(SecondsUntil(c.end), c.left) << "now " << c.now << ", end " << c.end;
    }
    Main::m_ServerTime = saved;
}

}  // namespace
}  // namespace stylist
