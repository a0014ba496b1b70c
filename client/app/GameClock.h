#pragma once
// Time as the game shows it. The server counts seconds since 1970-01-01 UTC
// (Main::m_ServerTime follows it); players read Korean time, UTC + 9 h.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stylist {

inline constexpr std::chrono::seconds kKoreaOffset = std::chrono::hours(9);

// Whole seconds from the server clock's now until `endTime`, truncated toward
// zero; a broken clock clamps to the range of int rather than overflow.
int SecondsUntil(std::int64_t endTime);

// "hh:mm:ss" of a count of seconds; the hours are not wrapped at 24.
std::string CountdownText(std::int64_t seconds);

// The Korean time of day of a server time as "hh:mm" on a 12-hour dial, with
// no AM/PM marker.
std::string KoreaClockText(double serverTime);

// The server time of a Korean wall-clock time "YYYY-MM-DD", "YYYY-MM-DD HH:MM"
// or "YYYY-MM-DD HH:MM:SS[.fraction]" ('T' may stand for the space; spaces
// around are ignored; a fraction is dropped). Nothing for any other text or
// a date that does not exist.
std::optional<std::int64_t> ParseKoreaTime(std::string_view text);

// The server time of an hour of a Korean day counted from 1970-01-01: hour
// 0 is 1969-12-31 15:00 UTC.
std::int64_t KoreaHourToServerTime(int hour);

}  // namespace stylist
