/*
 * Shares a file by reading it whole and writing its bytes under the same file name in m_Folder.
 * Each request is recorded, and its copy path is set only after both steps succeed.
 */
#include "engine/backends/headless/FolderShareSheet.h"

#include "base/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {

void FolderShareSheet::ShareFile(const std::filesystem::path& file, const std::string& subject,
                                 const std::string& text) {
    Shared shared{file, subject, text, {}};
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        base::LogWarning("share: cannot read ", file.string());
    } else if (file.has_filename() && WriteFileAtomic(m_Folder / file.filename(), *bytes)) {
        shared.copy = m_Folder / file.filename();
    }
    m_Shares.push_back(std::move(shared));
}

}  // namespace engine
