/*
 * Turns a job's length into text without depending on the locale's decimal sign.
 */
#include "client/jobs/AlbaTime.h"

#include <charconv>

namespace stylist {

std::string ShortFloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

}  // namespace stylist
