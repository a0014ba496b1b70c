#pragma once
// The form of an account transfer code, shared by the client (which checks
// what the player typed before sending it) and the server (which makes the
// codes and reads them back): 12 characters from an alphabet without
// look-alikes (no 0/O, 1/I/L).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::size_t kTransferCodeLength = 12;
inline constexpr std::string_view kTransferCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// The code in what a player typed or pasted: blanks and hyphens dropped,
// lower case read as upper case. Nothing when what is left is not 12
// characters of the alphabet.
std::optional<std::string> NormalizeTransferCode(std::string_view typed);

// "ABCD EFGH JKMN": the code in groups of four, for reading it out.
std::string GroupTransferCode(std::string_view code);

}  // namespace base
