#pragma once
// The desktop session: SDL, one resizable window with its renderer (the
// hardware one where there is one, else the software one), and the platform
// services bound to it. Lives longer than the App it serves:
//   auto session = SdlSession::Open(options);      // null: no display (logged)
//   App app(session->MakePlatform(platformOptions), appOptions);
//   app.Run();
// The mouse and keyboard reach the interface of the scene drawn last.
// With SDL_VIDEODRIVER=offscreen everything draws without a display.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class SdlInput;
class SdlRenderer;
class SdlRewardedAds;
class SdlUiBridge;

struct SdlSessionOptions {
    std::string title = "Stylist";
    int width = 640;
    int height = 960;
    // Also when STYLIST_RENDERER=software is set.
    bool softwareRenderer = false;
    // Shrinks the window to fit a screen lower than it.
    bool fitScreen = true;
};

struct SdlPlatformOptions {
    std::filesystem::path resourceRoot;    // empty: Resources::FindRoot
    std::filesystem::path dataFolder;      // empty: the per-user data folder
    std::filesystem::path cacheFolder;     // empty: the per-user cache folder
    std::filesystem::path picturesFolder;  // empty: the desktop's Pictures folder
    std::string deviceId;                  // empty: kept in <data>/device_id
    std::string languageCode;              // empty: from the environment
    double videoSeconds = 5.0;             // length of a rewarded video
};

class SdlSession {
  public:
    static std::unique_ptr<SdlSession> Open(const SdlSessionOptions& options = {});
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // Every service, bound to this window. The previous platform made here
    // must be gone (its app ended) before a new one is made.
    Platform MakePlatform(const SdlPlatformOptions& options = {});

    SDL_Window* Window() const { return m_Window; }
    SDL_Renderer* RendererHandle() const { return m_Renderer; }
    bool IsSoftware() const { return m_Software; }
    const std::string& RendererName() const { return m_RendererName; }
    // The services made by MakePlatform (owned by the platform, hence the App).
    SdlRenderer* Renderer() const { return m_SdlRenderer; }
    SdlInput* Input() const { return m_Input; }
    SdlRewardedAds* Ads() const { return m_Ads; }

    // A message for a person when there is no display to open a window on, else empty.
    static std::string DisplayProblem();

  private:
    SdlSession() = default;

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_Software = false;
    std::string m_RendererName;
    SdlRenderer* m_SdlRenderer = nullptr;
    SdlInput* m_Input = nullptr;
    SdlRewardedAds* m_Ads = nullptr;
    std::unique_ptr<SdlUiBridge> m_Bridge;
};

}  // namespace engine
