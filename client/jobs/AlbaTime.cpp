#include "client/jobs/AlbaTime.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "client/app/Main.h"
#include "tables/ErrorList.h"
#include "engine/core/Format.h"

namespace stylist {

int AlbaSecondsLeft(std::int64_t endTime) {
    const double left = static_cast<double>(endTime) - Main::m_ServerTime;
    // Out-of-range values (a broken clock) clamp rather than overflow.
    if (!(left > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (left >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(left));
}

std::string AlbaLeftTimeText(int seconds) {
    return engine::Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string ShortFloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

std::string AlbaText(int code) {
    return Main::m_ErrorList != nullptr ? Main::m_ErrorList->GetErrorText(code) : std::string();
}

}  // namespace stylist
