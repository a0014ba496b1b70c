#include "engine/backends/sdl/DesktopShareSheet.h"

#include <system_error>

#include "base/Log.h"

namespace engine {

void DesktopShareSheet::ShareFile(const std::filesystem::path& file, const std::string& subject,
                                  const std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        base::LogWarning("share: no such file: ", file.string());
        return;
    }
    // An absolute path cannot be taken for an option or an address.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) return;
    base::LogInfo("share: ", absolute.string(), " (", subject, ": ", text, ")");
    m_Launcher.Open(absolute.string());
}

}  // namespace engine
