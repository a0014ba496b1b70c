#pragma once
// The server's calendar: UTC days and years of a time in seconds since
// 1970-01-01, on <chrono>. Daily counts (jobs, rewarded videos) restart with
// each UTC day.

#include <chrono>

namespace server {

// The UTC day of `seconds`, counted from 1970-01-01 (day 0); times before
// 1970 fall on negative days.
inline long long UtcDayNumber(long long seconds) {
    using namespace std::chrono;
    return floor<days>(sys_seconds(std::chrono::seconds(seconds))).time_since_epoch().count();
}

// The UTC calendar year of `seconds`.
inline int UtcYear(long long seconds) {
    using namespace std::chrono;
    const year_month_day date{floor<days>(sys_seconds(std::chrono::seconds(seconds)))};
    return static_cast<int>(date.year());
}

}  // namespace server
