#pragma once
// Texts shared by the job board and the job pop-up.

#include <cstdint>
#include <string>

namespace stylist {

// Whole seconds left until `endTime` on the server clock, truncated toward zero.
int AlbaSecondsLeft(std::int64_t endTime);
// "hh:mm:ss"; hours are not wrapped at 24.
std::string AlbaLeftTimeText(int seconds);
// A float in its shortest decimal form: 30 -> "30", 0.5 -> "0.5".
std::string ShortFloatText(float value);
// The error text of a code, or empty when the texts are not loaded.
std::string AlbaText(int code);

}  // namespace stylist
