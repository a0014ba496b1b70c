#pragma once
// Per-user folders and the command-line flags that override them:
//   data     --data-dir DIR,  else $XDG_DATA_HOME/stylist,  else ~/.local/share/stylist
//   cache    --cache-dir DIR, else $XDG_CACHE_HOME/stylist, else ~/.cache/stylist
//   config   $XDG_CONFIG_HOME/stylist, else ~/.config/stylist
// Relative XDG values are ignored, as the base-directory convention says.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The value of "--flag VALUE" or "--flag=VALUE" (the last one given), or nothing.
std::optional<std::string> FlagValue(const std::vector<std::string>& args, std::string_view flag);
bool HasFlag(const std::vector<std::string>& args, std::string_view flag);

std::filesystem::path DataFolder(const std::vector<std::string>& args = {});
std::filesystem::path CacheFolder(const std::vector<std::string>& args = {});
std::filesystem::path ConfigFolder();

// Creates the folder (and its parents) when missing; false and a log line on failure.
bool EnsureFolder(const std::filesystem::path& folder);

// Replaces `path` with `bytes` through a temporary file in the same folder and
// a rename, so a crash never leaves half a file. False and a log line on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The whole file, or nothing.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
