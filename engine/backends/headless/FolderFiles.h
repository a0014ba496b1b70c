#pragma once
// Files kept in one folder (the data folder). Writes are atomic.

#include <filesystem>

#include "engine/platform/Files.h"

namespace engine {

class FolderFiles final : public Files {
  public:
    explicit FolderFiles(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view bytes) override;
    bool Exists(std::string_view name) const override;

    const std::filesystem::path& Folder() const { return m_Folder; }
    // A plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
    static bool IsPlainName(std::string_view name);

  private:
    std::filesystem::path m_Folder;
};

}  // namespace engine
