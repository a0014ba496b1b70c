/*
 * Starts SDL, opens a window with a renderer, and then builds the set of platform services around
 * them. Open has to succeed before MakePlatform, which passes the session's renderer to the input
 * and drawing services. The platform owns those services while the session keeps plain pointers to
 * three of them, valid only as long as that platform lives. The UI bridge is owned by the session
 * and linked to the input and the renderer through an overlay and an after-poll hook.
 */
#include "engine/backends/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/FolderFiles.h"
#include "engine/backends/headless/HeadlessDevice.h"
#include "engine/backends/sdl/DesktopBrowser.h"
#include "engine/backends/sdl/DesktopGallery.h"
#include "engine/backends/sdl/DesktopShareSheet.h"
#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/SdlAppControl.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlClipboard.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlRewardedAds.h"
#include "engine/backends/sdl/SdlUiBridge.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemClock.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace {

// Either source is enough, and the variable must be exactly "software".
bool WantsSoftware(const SdlSessionOptions& options) {
    const char* env = std::getenv("STYLIST_RENDERER");
    return options.softwareRenderer || (env && std::strcmp(env, "software") == 0);
}

}  // namespace

std::string SdlSession::DisplayProblem() {
    // Variables that are set but empty count as unset throughout. SDL is not touched, so this can
    // be asked before Open.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};  // offscreen, dummy or a chosen one: SDL decides
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

std::unique_ptr<SdlSession> SdlSession::Open(const SdlSessionOptions& options) {
    // No session exists yet, so this failure skips the destructor. After the session is created,
    // an early return destroys it and thereby releases whatever was made so far.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        base::LogError("window: cannot start SDL video: ", SDL_GetError());
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    std::unique_ptr<SdlSession> session(new SdlSession());
    int width = options.width;
    int height = options.height;
    // A screen lower than the design gets a window that fits it (the design shrinks to fit).
    SDL_Rect usable{};
    // Only display 0 is consulted, and a failed query or empty bounds keep the requested size. The
    // default 640x960 on a usable area of 1366x728 is too tall and gets refitted.
    if (options.fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        const Viewport fit = FitDesign(usable.w, usable.h - 40, /*wholeScale=*/false);
        // A fit without width is ignored and the requested size stands.
        if (fit.width > 0) {
            width = fit.width;
            height = fit.height;
        }
    }
    session->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!session->m_Window) {
        base::LogError("window: cannot open a window: ", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(session->m_Window, 160, 240);
    if (!WantsSoftware(options)) {
        session->m_Renderer = SDL_CreateRenderer(session->m_Window, -1, SDL_RENDERER_ACCELERATED);
    }
    // Reached with no renderer both when software was asked for and when the accelerated one could
    // not be created.
    if (!session->m_Renderer) {
        // The window's own framebuffer: otherwise SDL may put a GL texture behind
        // the software renderer, which is exactly what is missing or unwanted here.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        session->m_Renderer = SDL_CreateRenderer(session->m_Window, -1, SDL_RENDERER_SOFTWARE);
        session->m_Software = true;
    }
    if (!session->m_Renderer) {
        base::LogError("window: no renderer: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    // What SDL reports about the renderer it made overrides the assumption above.
    if (SDL_GetRendererInfo(session->m_Renderer, &info) == 0) {
        session->m_RendererName = info.name ? info.name : "";
        session->m_Software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Linear filtering for pictures drawn at other sizes than their own.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Lets fills honour the alpha of their colour; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(session->m_Renderer, SDL_BLENDMODE_BLEND);
    base::LogInfo("window: ", width, "x", height, " on the ", session->m_RendererName, " renderer");
    return session;
}

SdlSession::~SdlSession() {
    // Reset by hand because members are destroyed only after this body, when SDL has already shut
    // down. The renderer then goes before its window, and the libraries last.
    m_Bridge.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    IMG_Quit();
    SDL_Quit();
}

Platform SdlSession::MakePlatform(const SdlPlatformOptions& options) {
    Platform platform;
    const Resources resources(Resources::FindRoot(options.resourceRoot));
    // An empty option falls back to the per-user folder. Both folders are ensured before the
    // services that receive them are built.
    const std::filesystem::path data = options.dataFolder.empty() ? DataFolder() : options.dataFolder;
    const std::filesystem::path cache = options.cacheFolder.empty() ? CacheFolder() : options.cacheFolder;
    EnsureFolder(data);
    EnsureFolder(cache);

    platform.clock = std::make_unique<SystemClock>();
    auto appControl = std::make_unique<SdlAppControl>();
    // Input keeps working with this plain pointer after the moves below, since moving a unique_ptr
    // does not move the object it owns.
    auto input = std::make_unique<SdlInput>(m_Renderer, appControl.get());
    m_Input = input.get();
    platform.input = std::move(input);
    platform.appControl = std::move(appControl);
    platform.audio = std::make_unique<SdlAudio>(resources);
    platform.http = std::make_unique<CurlHttp>();

    HeadlessDevice::Options device;
    device.dataFolder = data;
    device.cacheFolder = cache;
    device.uniqueId = options.deviceId;
    device.languageCode = options.languageCode;
    // The device borrows the clock, so the clock has to be created first.
    platform.device = std::make_unique<HeadlessDevice>(device, platform.clock.get());
    platform.files = std::make_unique<FolderFiles>(data);

    SdlRewardedAds::Options ads;
    ads.videoSeconds = options.videoSeconds;
    auto rewarded = std::make_unique<SdlRewardedAds>(ads);
    m_Ads = rewarded.get();
    // The same ads object is registered twice: here to take pointer events and further down with
    // the renderer to be drawn.
    m_Input->SetOverlay(m_Ads);
    platform.ads = std::move(rewarded);
    platform.gallery = std::make_unique<DesktopGallery>(options.picturesFolder);
    platform.share = std::make_unique<DesktopShareSheet>();
    platform.browser = std::make_unique<DesktopBrowser>();
    platform.clipboard = std::make_unique<SdlClipboard>();

    auto renderer = std::make_unique<SdlRenderer>(m_Renderer, resources);
    m_SdlRenderer = renderer.get();
    m_SdlRenderer->AddOverlay(m_Ads);
    // Assigning destroys the bridge of an earlier platform, whose renderer and poll hook still
    // point at it. This is why that platform must be gone by now.
    m_Bridge = std::make_unique<SdlUiBridge>(*m_Input);
    m_SdlRenderer->AddOverlay(m_Bridge.get());
    // The hook captures the two pointers by value and not the session. Until a scene has been
    // drawn LastScene is null and the input is not applied to anything.
    m_Input->SetAfterPoll([bridge = m_Bridge.get(), drawn = m_SdlRenderer] {
        if (Scene* scene = drawn->LastScene()) bridge->Apply(scene->Root());
    });
    platform.renderer = std::move(renderer);
    return platform;
}

}  // namespace engine
