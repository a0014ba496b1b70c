#pragma once
// The job length as the job board and the job pop-up show it.

#include <string>

namespace stylist {

// A float in its shortest decimal form: 30 -> "30", 0.5 -> "0.5".
std::string ShortFloatText(float value);

}  // namespace stylist
