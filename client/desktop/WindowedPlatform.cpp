/*
 * Opens the game window through SDL and builds the platform from that session and the client's
 * options. On failure it returns nothing and writes the reason to error, which must not be null.
 */
#include "client/desktop/WindowedPlatform.h"

#include <memory>

#include "engine/backends/sdl/SdlSession.h"

namespace stylist {
namespace {

// The window outlives the app that draws into it: it closes at exit.
std::unique_ptr<engine::SdlSession>& Session() {
    static std::unique_ptr<engine::SdlSession> session;
    return session;
}

}  // namespace

std::optional<engine::Platform> MakeWindowedPlatform(const ClientOptions& options, std::string* error) {
    // Asked before opening, so that a missing desktop gets its own advice instead of the general
    // message below.
    if (const std::string problem = engine::SdlSession::DisplayProblem(); !problem.empty()) {
        *error = problem +
                 ": the game needs a desktop to open its window. Without one, `make demo` plays a "
                 "short session headless and saves screenshots; or run with --headless.";
        return std::nullopt;
    }
    auto& session = Session();
    // A second call reuses the open window. A failed open leaves the pointer null, so a later call
    // tries again.
    if (!session) session = engine::SdlSession::Open();
    if (!session) {
        *error = "cannot open the game window (see the log above)";
        return std::nullopt;
    }
    engine::SdlPlatformOptions platform;
    platform.resourceRoot = options.resources;
    platform.dataFolder = options.dataDir;
    platform.deviceId = options.deviceId;
    platform.languageCode = options.language;
    return session->MakePlatform(platform);
}

}  // namespace stylist
