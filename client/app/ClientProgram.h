#pragma once
// The client program: options, settings, the platform, the scene, then the
// frame loop (or an automation script). Returns the process exit code.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/ClientOptions.h"
#include "engine/platform/Platform.h"

namespace stylist {

// Opens the window, renderer and sound device, or says in `error` why not.
using WindowedPlatformFactory =
    std::function<std::optional<engine::Platform>(const ClientOptions& options, std::string* error)>;

// `args` without the program name. Without a factory the client runs only
// headless and says so when asked for a window.
int RunClient(const std::vector<std::string>& args, const WindowedPlatformFactory& windowed = {});

}  // namespace stylist
