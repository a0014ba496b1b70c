#pragma once
// The system's share sheet for one file.

#include <filesystem>
#include <string>

namespace engine {

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void ShareFile(const std::filesystem::path& file, const std::string& subject,
                           const std::string& text) = 0;
};

}  // namespace engine
