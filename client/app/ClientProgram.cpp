/*
 * Runs the client from its arguments to its exit code. RunClient parses the options, answers help
 * and outfit code requests early, then loads the settings, builds the platform, the app and the
 * scene in that order, since each needs the one before. After that either a script drives the
 * scene or the frame loop runs until the game ends. Failures on the way are printed to the error
 * stream and end the run.
 */
#include "client/app/ClientProgram.h"

#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "base/Log.h"
#include "client/app/ClientOptions.h"
#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/OutfitCodeTool.h"
#include "client/app/ScriptRunner.h"
#include "client/net/LoginWindow.h"
#include "client/net/NetScriptCommands.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Settings.h"
#include "engine/core/UserFolders.h"

namespace stylist {
namespace {

// Code 2 stands for a bad command line or settings file, 1 for a platform or scene that could not
// be set up. A script run returns the runner's own code instead.
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// Returns nothing with error filled when no platform can be made. The windowed case is left
// entirely to the factory; the rest of the function is for headless runs.
std::optional<engine::Platform> MakePlatform(const ClientOptions& options,
                                             const WindowedPlatformFactory& windowed, std::string* error) {
    if (!options.headless) {
        if (windowed) return windowed(options, error);
        *error = "this build has no window: run it with --headless";
        return std::nullopt;
    }
    engine::HeadlessOptions headless;
    headless.dataFolder = options.dataDir.empty() ? engine::DataFolder() : options.dataDir;
    // The folder has to exist before the platform is built on it, so a failure here stops the
    // start.
    if (!engine::EnsureFolder(headless.dataFolder)) {
        *error = "cannot create the data folder " + headless.dataFolder.string();
        return std::nullopt;
    }
    headless.deviceId = options.deviceId;
    headless.languageCode = options.language;
    engine::Platform platform = engine::MakeHeadlessPlatform(headless);
    // Real HTTP also without a window: headless runs talk to a real server.
    platform.http = std::make_unique<engine::CurlHttp>();
    return platform;
}

long PeakMemoryMiB() {
    // Reads the highest resident size so far, not the current one, so the figure never falls. For
    // example, 204800 KiB is reported as 200 MiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // KiB on Linux
}

// Logs once how long the title took to show, and the memory used by then.
void ReportTitleShown(engine::App& app, std::chrono::steady_clock::time_point started) {
    // The hook needs its own id to remove itself, but the id is known only once AddFrameHook has
    // returned. The shared integer is captured first and filled afterwards, and it lives on with
    // the hook.
    auto id = std::make_shared<int>(0);
    *id = app.AddFrameHook(engine::FramePhase::Draw, [&app, started, id] {
        // Checked on each Draw until the login window exists and is visible.
        if (Main::m_LoginWindow == nullptr || !Main::m_LoginWindow->m_isVisible) return;
        const auto elapsed = std::chrono::steady_clock::now() - started;
        base::LogInfo("title shown ", std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
                      " ms after start; peak memory ", PeakMemoryMiB(), " MiB");
        // Removing the hook here is what keeps the report to a single line.
        app.RemoveFrameHook(*id);
    });
}

}  // namespace

int RunClient(const std::vector<std::string>& args, const WindowedPlatformFactory& windowed) {
    // Taken before anything else so that the title time includes options, settings and scene
    // building.
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<ClientOptions> options = ClientOptions::Parse(args, &error);
    if (!options) {
        std::cerr << "stylist: " << error << "\n" << ClientOptions::Usage();
        return kExitUsage;
    }
    if (options->help) {
        std::cout << ClientOptions::Usage();
        return 0;
    }
    // Answered before the settings are read, so a conversion works without a settings file, a
    // platform or a data folder.
    if (WantsOutfitCodeTool(*options)) return RunOutfitCodeTool(*options, std::cout, std::cerr);

    ClientSettings settings;
    const std::filesystem::path settingsPath =
        options->settings.empty() ? engine::Settings::PathFromArgs({}) : options->settings;
    // LoadFile accepts a missing file and keeps the defaults. That suits the default path, but a
    // path the user typed must exist, or a misspelling would go unnoticed.
    if (!options->settings.empty() && !std::filesystem::exists(settingsPath)) {
        std::cerr << "stylist: the settings file " << settingsPath.string() << " does not exist\n";
        return kExitUsage;
    }
    if (!settings.LoadFile(settingsPath, &error)) {
        std::cerr << "stylist: " << error << "\n";
        return kExitUsage;
    }

    std::optional<engine::Platform> platform = MakePlatform(*options, windowed, &error);
    if (!platform) {
        std::cerr << "stylist: " << error << "\n";
        return kExitFailure;
    }
    engine::AppOptions appOptions;
    appOptions.resourceRoot = options->resources;
    // The platform is moved into the app and must not be used from here on; later code reaches it
    // through app.
    engine::App app(std::move(*platform), appOptions);

    // Declared after app, which it refers to, so it is destroyed first.
    GameScene scene(app, std::move(settings));
    if (!scene.Build(&error)) {
        std::cerr << "stylist: the game cannot start: " << error << "\n";
        return kExitFailure;
    }

    // A script replaces the normal loop: the title report is not installed, and the program ends
    // with the runner's result.
    if (!options->script.empty()) {
        ScriptRunner runner(app, scene);
        AddNetScriptCommands(runner);
        std::string report;
        const int code = runner.RunFile(options->script, &report);
        (code == 0 ? std::cout : std::cerr) << "stylist: " << report << "\n";
        return code;
    }
    // Installed before the loop starts, because the hook runs during frames.
    ReportTitleShown(app, started);
    if (options->headless) {
        app.RunUntilQuit();
    } else {
        app.Run();
    }
    base::LogInfo("peak memory ", PeakMemoryMiB(), " MiB");
    return 0;
}

}  // namespace stylist
