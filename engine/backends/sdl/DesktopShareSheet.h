#pragma once
// The desktop has no share sheet: the file is handed to the desktop's opener,
// from where the player can send it on. Subject and text go to the log.

#include "engine/backends/sdl/DesktopLauncher.h"
#include "engine/platform/ShareSheet.h"

namespace engine {

class DesktopShareSheet final : public ShareSheet {
  public:
    explicit DesktopShareSheet(std::string program = "xdg-open") : m_Launcher(std::move(program)) {}
    void ShareFile(const std::filesystem::path& file, const std::string& subject,
                   const std::string& text) override;

  private:
    DesktopLauncher m_Launcher;
};

}  // namespace engine
