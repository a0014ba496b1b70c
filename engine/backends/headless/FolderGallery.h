#pragma once
// A photo gallery in a folder: <folder>/<album>/<file name>. Records each save.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Gallery.h"

namespace engine {

class FolderGallery final : public Gallery {
  public:
    struct Saved {
        std::string album;
        std::string fileName;
        std::filesystem::path path;  // empty when refused
    };

    explicit FolderGallery(std::filesystem::path folder) : m_Folder(std::move(folder)) {}
    bool SavePng(const std::string& album, const std::string& fileName,
                 const std::vector<std::uint8_t>& png) override;
    const std::vector<Saved>& Saves() const { return m_Saves; }
    const std::filesystem::path& Folder() const { return m_Folder; }

  private:
    std::filesystem::path m_Folder;
    std::vector<Saved> m_Saves;
};

}  // namespace engine
