/*
 * Hands web addresses to the launcher and drops others with a warning that leaves out the address
 * itself.
 */
#include "engine/backends/sdl/DesktopBrowser.h"

#include "base/Log.h"

namespace engine {

void DesktopBrowser::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        base::LogWarning("browser: refused an address that is not http or https");
        return;
    }
    m_Launcher.Open(url);
}

}  // namespace engine
