/*
 * Converts between server seconds and Korean wall-clock time, and formats both for display.
 * Formatting shifts the time by kKoreaOffset and then reads the calendar fields as if it were UTC;
 * parsing takes the same offset off again.
 */
#include "client/app/GameClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Strings.h"
#include "client/app/Main.h"
#include "engine/core/Format.h"

namespace stylist {
namespace {

using namespace std::chrono;

// Reads exactly `digits` decimal digits at the front of `text`.
bool TakeNumber(std::string_view& text, std::size_t digits, int& out) {
    if (text.size() < digits) return false;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // The loop has admitted digits alone, so no sign or space gets here and the parse has a value
    // to dereference. A failed call leaves the text unconsumed.
    out = *base::ParseNumber<int>(text.substr(0, digits));
    text.remove_prefix(digits);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

int SecondsUntil(std::int64_t endTime) {
    const double left = static_cast<double>(endTime) - Main::m_ServerTime;
    // Written as a negation so that NaN, which fails every comparison, also ends up at the
    // minimum.
    if (!(left > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (left >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(left));
}

std::string CountdownText(std::int64_t seconds) {
    // hh_mm_ss keeps magnitudes and the sign apart: 90061 gives "25:01:01" and -5 gives
    // "-00:00:05".
    const hh_mm_ss<std::chrono::seconds> parts{std::chrono::seconds(seconds)};
    const std::string sign = parts.is_negative() ? "-" : "";
    return sign + engine::Format("{0:00}:{1:00}:{2:00}", parts.hours().count(), parts.minutes().count(),
                                 parts.seconds().count());
}

namespace {

// The Korean wall clock of a server time; a time out of the calendar's reach reads as 1970.
sys_seconds KoreaWall(double serverTime) {
    constexpr double kReach = 1e13;  // some 300,000 years either way
    // NaN and infinities become 0. Clamping comes before the cast because converting a double
    // beyond the range of int64 is undefined; floor keeps -0.5 in the second before 1970.
    const double whole =
        std::isfinite(serverTime) ? std::clamp(std::floor(serverTime), -kReach, kReach) : 0.0;
    return sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(whole))) + kKoreaOffset;
}

}  // namespace

std::string KoreaClockText(double serverTime) {
    const sys_seconds korea = KoreaWall(serverTime);
    // Subtracting the floored day leaves 0 to 24 h even before 1970. Server time 54000 (15:00 UTC)
    // shifts to 86400, so it reads "00:00" of the next day.
    const hh_mm_ss<std::chrono::seconds> time{korea - floor<days>(korea)};
    return engine::Format("{0:00}:{1:00}", time.hours().count(), time.minutes().count());
}

std::string KoreaDateTimeText(double serverTime) {
    const year_month_day date{floor<days>(KoreaWall(serverTime))};
    return engine::Format("{0:0000}-{1:00}-{2:00} ", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())) +
           KoreaClockText(serverTime);
}

std::string ServerDateText(std::string_view text) {
    const std::optional<std::int64_t> time = ParseKoreaTime(text);
    // The seconds are lost: "2024-01-05T08:30:45" shows as "2024-01-05 08:30", and a bare date
    // gains " 00:00".
    return time ? KoreaDateTimeText(static_cast<double>(*time)) : std::string(text);
}

std::int64_t ServerDay(double serverTime) {
    if (!std::isfinite(serverTime)) return 0;
    // 86399 is day 0, 86400 is day 1 and -1 is day -1. The day changes at 09:00 in Korea.
    return static_cast<std::int64_t>(std::floor(std::clamp(serverTime, -1e15, 1e15) / 86400.0));
}

std::optional<std::int64_t> ParseKoreaTime(std::string_view text) {
    text = base::Trim(text, " ");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!TakeNumber(text, 4, year) || !TakeChar(text, '-') || !TakeNumber(text, 2, month) ||
        !TakeChar(text, '-') || !TakeNumber(text, 2, day)) {
        return std::nullopt;
    }
    // A date alone means midnight, as the time fields are still 0.
    if (!text.empty()) {
        if (!TakeChar(text, ' ') && !TakeChar(text, 'T')) return std::nullopt;
        if (!TakeNumber(text, 2, hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, minute))
            return std::nullopt;
        if (TakeChar(text, ':')) {
            if (!TakeNumber(text, 2, second)) return std::nullopt;
            if (TakeChar(text, '.')) {
                // A point needs something after it; whatever is left after the digits is refused
                // below.
                if (text.empty()) return std::nullopt;
                while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
            }
        }
        if (!text.empty()) return std::nullopt;
    }
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Digits alone still allow 02-30 or 24:00, which are refused here before the date is
    // converted.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const sys_seconds wall = sys_days(date) + hours(hour) + minutes(minute) + std::chrono::seconds(second);
    // "1970-01-01 09:00" gives 0, and "1970-01-01" gives -32400.
    return (wall - kKoreaOffset).time_since_epoch().count();
}

std::int64_t KoreaHourToServerTime(int hour) {
    // Hour 9 gives 0; hours past 23 run on into later days, so 33 gives 86400.
    return (hours(hour) - kKoreaOffset).count();
}

}  // namespace stylist
