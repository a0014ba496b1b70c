#pragma once
// The desktop's photo gallery: PNG files in <Pictures>/<album>/, where
// Pictures is $XDG_PICTURES_DIR, the user-dirs.dirs entry, or ~/Pictures.

#include <filesystem>

#include "engine/platform/Gallery.h"

namespace engine {

class DesktopGallery final : public Gallery {
  public:
    // `pictures` empty: PicturesFolder().
    explicit DesktopGallery(std::filesystem::path pictures = {});

    bool SavePng(const std::string& album, const std::string& fileName,
                 const std::vector<std::uint8_t>& png) override;

    const std::filesystem::path& Root() const { return m_Root; }
    static std::filesystem::path PicturesFolder();

  private:
    std::filesystem::path m_Root;
};

}  // namespace engine
