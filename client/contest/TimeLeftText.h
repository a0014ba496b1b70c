#pragma once
// How long a wait is, as the contest's messages show it: "2d 5h" (text 167) from a
// day on, "hh:mm:ss" below.

#include <cstdint>
#include <string>

namespace stylist {

inline constexpr int kTextDaysHours = 167;

// A negative wait reads as none.
std::string TimeLeftText(std::int64_t seconds);

}  // namespace stylist
