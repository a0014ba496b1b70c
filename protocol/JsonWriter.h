#pragma once
// Writes one flat JSON object of text members, with no whitespace and a fixed
// escaping: printable ASCII as itself ('/' included), the usual short escapes
// for '"', '\\', \b \t \n \f \r, and "\uXXXX" with upper-case hex for every
// other character (one escape per UTF-16 code unit, so characters beyond
// U+FFFF become a surrogate pair).
//
// Invalid UTF-8 is never passed through: each byte that does not start a
// valid character is written as \uFFFD, so the output is always valid JSON.

#include <string>
#include <string_view>

#include "protocol/Record.h"

namespace protocol {

std::string WriteJsonObject(const Record& record);

// Appends the text quoted and escaped.
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace protocol
