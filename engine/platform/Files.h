#pragma once
// Whole-file storage of small files in the application's data folder. Names
// are plain file names: path separators, "." and ".." are refused.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
  public:
    virtual ~Files() = default;
    // The whole file, or nothing when it does not exist or cannot be read (or the name is refused).
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Replaces the file with `bytes` atomically; false (and a log line) on failure.
    virtual bool Write(std::string_view name, std::string_view bytes) = 0;
    virtual bool Exists(std::string_view name) const = 0;
};

}  // namespace engine
