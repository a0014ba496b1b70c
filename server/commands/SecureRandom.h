#pragma once
// Random values from OpenSSL's CSPRNG. nullopt when it fails (the caller then
// refuses the request rather than issue a guessable value).

#include <optional>
#include <string>

namespace server {

// 1 to 2^31 - 1: the client reads the login key as a 32-bit int.
std::optional<int> RandomLoginKey();
// Eight decimal digits, never starting with 0: easy to type as a friend code.
std::optional<int> RandomFriendCode();
std::optional<std::string> RandomHex(std::size_t bytes);
// An account transfer code: 12 characters of the transfer alphabet, each as likely as any other.
std::optional<std::string> RandomTransferCode();

}  // namespace server
