#pragma once
// Runs the openssl command line on fixed argument lists (no shell) so the
// tests can compare our ciphertexts with an independent implementation.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol_test {

std::string ToHex(std::string_view bytes);

// Runs `openssl <args...> -in <file holding input> -out <file>` and returns the
// output file's bytes, or nullopt (with the reason in *error) when it fails.
std::optional<std::string> RunOpenSsl(const std::vector<std::string>& args, std::string_view input,
                                      std::string* error);

// "openssl enc -<algorithm> -K <key hex> -iv <32 zeros>" plus extra arguments.
std::vector<std::string> EncArgs(std::string_view algorithm, std::string_view key,
                                 std::initializer_list<std::string> extra = {});

}  // namespace protocol_test
