// The server's calendar: the UTC day that daily counts restart on, and the
// year an age is reckoned against.

#include <gtest/gtest.h>

#include "server/core/UtcCalendar.h"

namespace server {
namespace {

TEST(UtcCalendar, DaysAndYearsFollowUtcMidnight) {
    struct Case {
        long long seconds;
        long long day;
        int year;
    };
    for (const Case& c : {Case{0, 0, 1970}, Case{86399, 0, 1970}, Case{86400, 1, 1970}, Case{-1, -1, 1969},
                          Case{1709251199, 19782, 2024}, Case{1735689600, 20089, 2025}}) {
        EXPECT_EQ(UtcDayNumber(c.seconds), c.day) << c.seconds;
        EXPECT_EQ(UtcYear(c.seconds), c.year) << c.seconds;
    }
}

}  // namespace
}  // namespace server
