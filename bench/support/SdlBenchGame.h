#pragma once
// The whole game on the SDL backend without a display, for drawing
// benchmarks: a window of the design size on the software renderer (the
// program sets the offscreen driver), the shipped resources of the source
// tree, and the scene built and run for two frames. Header only; the
// program defines STYLIST_SOURCE_ROOT.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "client/app/GameScene.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/App.h"

namespace bench {

struct SdlBenchGame {
    std::unique_ptr<engine::SdlSession> session;
    std::optional<engine::App> app;
    std::optional<stylist::GameScene> scene;
    engine::SdlRenderer* renderer = nullptr;

    // `name` names the data folder, the device and the messages.
    bool Open(const std::string& name) {
        session = engine::SdlSession::Open({"bench", 640, 960, true, false});
        if (!session) return false;
        engine::SdlPlatformOptions options;
        options.resourceRoot = STYLIST_SOURCE_ROOT;
        options.dataFolder = std::filesystem::temp_directory_path() / ("stylist-" + name);
        options.cacheFolder = options.dataFolder / "cache";
        options.deviceId = name;
        options.languageCode = "en";
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app.emplace(session->MakePlatform(options), appOptions);
        renderer = session->Renderer();
        scene.emplace(*app);
        std::string error;
        if (!scene->Build(&error)) {
            std::cerr << name << ": the scene cannot be built: " << error << "\n";
            return false;
        }
        app->RunFrames(2);
        return true;
    }
};

// The one game of a benchmark program, started on first use (its Start);
// the program ends with a message naming `what` when it cannot start.
template <class Game>
Game& Started(const char* what) {
    static Game game;
    static const bool started = game.Start();
    if (!started) {
        std::cerr << what << " could not be set up\n";
        std::exit(1);
    }
    return game;
}

}  // namespace bench
