#pragma once
// A headless client for tests: an App on the headless platform with a data
// folder of its own, the real scene built from the shipped layout and
// tables, and the recording services to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "client/app/ClientSettings.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameScene.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/RecordingAppControl.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/backends/headless/RecordingBrowser.h"
#include "engine/core/App.h"

namespace stylist::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        m_Path = std::filesystem::temp_directory_path() /
                 ("stylist-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_Path / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_Path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Path / name); }

  private:
    std::filesystem::path m_Path;
};

class TestClient {
  public:
    // Local files in `data` must be written before the scene is built.
    explicit TestClient(const TempFolder& data, const std::string& settingsJson = "{}") {
        engine::HeadlessOptions options;
        options.dataFolder = data.Path();
        options.cacheFolder = data.Path() / "cache";
        options.deviceId = "test-device";
        options.languageCode = "en";
        engine::Platform platform = engine::MakeHeadlessPlatform(options);
        audio = static_cast<engine::RecordingAudio*>(platform.audio.get());
        appControl = static_cast<engine::RecordingAppControl*>(platform.appControl.get());
        browser = static_cast<engine::RecordingBrowser*>(platform.browser.get());
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(settingsJson, "test settings", &error)) << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
    }
    ~TestClient() {
        scene.reset();
        app.reset();
    }

    bool Build() {
        std::string error;
        const bool built = scene->Build(&error);
        EXPECT_TRUE(built) << error;
        return built;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    engine::RecordingAudio* audio = nullptr;
    engine::RecordingAppControl* appControl = nullptr;
    engine::RecordingBrowser* browser = nullptr;
};

}  // namespace stylist::test
