#include "engine/backends/headless/FolderGallery.h"

#include "base/Log.h"
#include "engine/backends/headless/FolderFiles.h"
#include "engine/core/UserFolders.h"

namespace engine {

bool FolderGallery::SavePng(const std::string& album, const std::string& fileName,
                            const std::vector<std::uint8_t>& png) {
    if (!FolderFiles::IsPlainName(album) || !FolderFiles::IsPlainName(fileName)) {
        base::LogWarning("gallery: album or file name refused: \"", album, "\", \"", fileName, "\"");
        m_Saves.push_back({album, fileName, {}});
        return false;
    }
    const std::filesystem::path path = m_Folder / album / fileName;
    const bool ok =
        WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    // A failed write is recorded with an empty path, just like a refused name, so a path that is
    // set means the write succeeded.
    m_Saves.push_back({album, fileName, ok ? path : std::filesystem::path{}});
    return ok;
}

}  // namespace engine
