#include "client/app/ClientProgram.h"

#include <iostream>

#include "client/app/ClientOptions.h"
#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/ScriptRunner.h"
#include "client/net/NetScriptCommands.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "base/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/UserFolders.h"

namespace stylist {
namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

std::optional<engine::Platform> MakePlatform(const ClientOptions& options, const WindowedPlatformFactory& windowed,
                                             std::string* error) {
    if (!options.headless) {
        if (windowed) return windowed(options, error);
        *error = "this build has no window: run it with --headless";
        return std::nullopt;
    }
    engine::HeadlessOptions headless;
    headless.dataFolder = options.dataDir.empty() ? engine::DataFolder() : options.dataDir;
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

}  // namespace

int RunClient(const std::vector<std::string>& args, const WindowedPlatformFactory& windowed) {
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

    ClientSettings settings;
    const std::filesystem::path settingsPath =
        options->settings.empty() ? engine::Settings::PathFromArgs({}) : options->settings;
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
    engine::App app(std::move(*platform), appOptions);

    GameScene scene(app, std::move(settings));
    if (!scene.Build(&error)) {
        std::cerr << "stylist: the game cannot start: " << error << "\n";
        return kExitFailure;
    }

    if (!options->script.empty()) {
        ScriptRunner runner(app, scene);
        AddNetScriptCommands(runner);
        std::string report;
        const int code = runner.RunFile(options->script, &report);
        (code == 0 ? std::cout : std::cerr) << "stylist: " << report << "\n";
        return code;
    }
    if (options->headless) {
        app.RunUntilQuit();
    } else {
        app.Run();
    }
    return 0;
}

}  // namespace stylist
