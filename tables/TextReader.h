#pragma once
// How the data library reads its text resources. The client passes its resource
// system; the server and the tests read a folder.

#include <functional>
#include <optional>
#include <string>

namespace stylist {

// Returns the whole text of a resource such as "GameTable/ITM6", or nothing when it is missing.
using TextReader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads `root/name` from disk, byte for byte (the tables' CR LF row ends matter).
TextReader FolderTextReader(std::string root);

}  // namespace stylist
