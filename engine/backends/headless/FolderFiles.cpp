/*
 * Reads, writes and looks up files by name in a single folder. Each method passes the name through
 * IsPlainName before joining it to the folder; Read and Write log a refused name, while Exists
 * just answers false.
 */
#include "engine/backends/headless/FolderFiles.h"

#include <system_error>

#include "base/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {

// The length 3 is given explicitly, as the NUL in the set would otherwise end it early.
bool FolderFiles::IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

std::optional<std::string> FolderFiles::Read(std::string_view name) const {
    if (!IsPlainName(name)) {
        base::LogWarning("file name refused: \"", name, "\"");
        return std::nullopt;
    }
    return ReadWholeFile(m_Folder / std::string(name));
}

bool FolderFiles::Write(std::string_view name, std::string_view bytes) {
    if (!IsPlainName(name)) {
        base::LogWarning("file name refused: \"", name, "\"");
        return false;
    }
    return WriteFileAtomic(m_Folder / std::string(name), bytes);
}

bool FolderFiles::Exists(std::string_view name) const {
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; it gives false, as does a
    // directory of that name.
    return IsPlainName(name) && std::filesystem::is_regular_file(m_Folder / std::string(name), error);
}

}  // namespace engine
