#pragma once
// Opens web pages in the desktop's browser. Only http and https addresses
// are handed on: anything else could make the opener run a local file.

#include "engine/backends/sdl/DesktopLauncher.h"
#include "engine/platform/Browser.h"

namespace engine {

class DesktopBrowser final : public Browser {
  public:
    explicit DesktopBrowser(std::string program = "xdg-open") : m_Launcher(std::move(program)) {}
    void OpenUrl(const std::string& url) override;

  private:
    DesktopLauncher m_Launcher;
};

}  // namespace engine
