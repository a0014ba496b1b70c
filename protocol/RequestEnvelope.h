#pragma once
// The enciphered envelope both ways: a record as JSON, enciphered, in Base64
// (the value of the form field "data"), and the answer line enciphered the
// same way as the HTTP body of the answer.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/Cipher.h"
#include "protocol/Record.h"

namespace protocol {

// The name of the one form field a request carries.
inline constexpr std::string_view kRequestField = "data";

// Base64 of the ciphertext of the record's JSON. The caller adds its sign-in
// keys to the record first.
std::string EncodeRequest(const Cipher& cipher, const Record& record);

// The whole form body of a request ("data=" and the encoded envelope).
std::string BuildRequestBody(const Cipher& cipher, const Record& record);

// Server side: the deciphered JSON text of a form body, or nullopt when the
// field is missing or the value is not Base64 or does not decipher.
std::optional<std::string> DecodeRequestBody(const Cipher& cipher, std::string_view body);

// Server side: the HTTP body of an answer line.
std::string EncodeAnswer(const Cipher& cipher, std::string_view line);

// Client side: the deciphered answer line of an HTTP body, or nullopt. Line
// ends and spaces around the Base64 text are ignored.
std::optional<std::string> DecodeAnswer(const Cipher& cipher, std::string_view body);

}  // namespace protocol
