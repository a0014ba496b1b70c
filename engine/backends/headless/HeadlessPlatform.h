#pragma once
// Every platform service without a screen, sound device or network (HTTP is
// left null: the client's server link brings its own). For tests, headless
// runs and scripts.

#include <filesystem>
#include <string>

#include "engine/core/Types.h"
#include "engine/platform/Platform.h"

namespace engine {

struct HeadlessOptions {
    std::filesystem::path dataFolder;    // empty: the per-user data folder
    std::filesystem::path cacheFolder;   // empty: the per-user cache folder
    std::filesystem::path outputFolder;  // gallery and share sheet; empty: <cache>/headless-output
    std::string deviceId;                // empty: kept in <data>/device_id
    std::string languageCode;            // empty: from the environment
    double startEpochSeconds = -1.0;     // the device clock's start; negative: now
    Vec2 screenSize{640.0f, 960.0f};
    bool handheld = false;
};

Platform MakeHeadlessPlatform(const HeadlessOptions& options = {});

}  // namespace engine
