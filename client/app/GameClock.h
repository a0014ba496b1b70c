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

// The Korean time of day of a server time as "HH:MM" on the 24-hour dial.
// Every clock and date the game shows goes through here, so that they all
// read the same zone in the same style.
std::string KoreaClockText(double serverTime);

// "YYYY-MM-DD HH:MM": the Korean date of a server time, then its KoreaClockText.
std::string KoreaDateTimeText(double serverTime);

// A date the server wrote as Korean wall-clock text (ParseKoreaTime), shown
// as KoreaDateTimeText; a text that does not read as one is shown as sent.
std::string ServerDateText(std::string_view text);

// The server's day of a server time: daily limits count per UTC day.
std::int64_t ServerDay(double serverTime);

// The server time of a Korean wall-clock time "YYYY-MM-DD", "YYYY-MM-DD HH:MM"
// or "YYYY-MM-DD HH:MM:SS[.fraction]" ('T' may stand for the space; spaces
// around are ignored; a fraction is dropped). Nothing for any other text or
// a date that does not exist.
std::optional<std::int64_t> ParseKoreaTime(std::string_view text);

// The server time of an hour of a Korean day counted from 1970-01-01: hour
// 0 is 1969-12-31 15:00 UTC.
std::int64_t KoreaHourToServerTime(int hour);

}  // namespace stylist
