#pragma once
// A share sheet that "shares" by copying the file into a folder, and records each request.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/ShareSheet.h"

namespace engine {

class FolderShareSheet final : public ShareSheet {
  public:
    struct Shared {
        std::filesystem::path file;
        std::string subject;
        std::string text;
        std::filesystem::path copy;  // empty when the file could not be read
    };

    explicit FolderShareSheet(std::filesystem::path folder) : m_Folder(std::move(folder)) {}
    void ShareFile(const std::filesystem::path& file, const std::string& subject,
                   const std::string& text) override;
    const std::vector<Shared>& Shares() const { return m_Shares; }

  private:
    std::filesystem::path m_Folder;
    std::vector<Shared> m_Shares;
};

}  // namespace engine
