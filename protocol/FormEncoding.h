#pragma once
// application/x-www-form-urlencoded bodies.

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Keeps the unreserved characters (A-Z a-z 0-9 - . _ ~) and writes every other
// byte as %XX with upper-case hex, so '+', '/' and '=' of Base64 survive.
std::string FormEncodeValue(std::string_view value);

// "field=value" with both parts encoded.
std::string BuildFormBody(std::string_view field, std::string_view value);

// The decoded value of the first pair whose decoded name is `field` ('+' is a
// space, %XX a byte). nullopt when the field is absent, or when its value or
// a name read before it holds a malformed escape.
std::optional<std::string> FormFieldValue(std::string_view body, std::string_view field);

// Decodes one form component; nullopt on a malformed escape.
std::optional<std::string> FormDecodeComponent(std::string_view text);

}  // namespace protocol
