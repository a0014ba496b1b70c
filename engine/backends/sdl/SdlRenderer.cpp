#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstring>

#include "base/Log.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/backends/sdl/SdlCanvas.h"
#include "engine/backends/sdl/SdlOverlay.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The colour of the bars around the design and of the design's own ground.
constexpr SDL_Color kBars{0, 0, 0, 255};
constexpr SDL_Color kGround{24, 22, 30, 255};
constexpr int kMaxCaptureSide = 8192;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Resources resources, bool present)
    : m_Renderer(renderer), m_Present(present), m_Textures(renderer, resources), m_Text(renderer) {}

void SdlRenderer::Draw(Scene& scene) {
    m_Scene = &scene;
    if (!m_Renderer) return;
    const std::uint64_t rendersBefore = m_Text.RenderCount();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    m_View = FitDesign(width, height, /*wholeScale=*/true);

    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(m_Renderer);
    const SDL_Rect ground{m_View.x, m_View.y, m_View.width, m_View.height};
    // Opaque: a plain fill, not a blend of every pixel.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kGround.r, kGround.g, kGround.b, kGround.a);
    SDL_RenderFillRect(m_Renderer, &ground);

    m_List.Build(scene.Root());
    SdlCanvas canvas(m_Renderer, m_Textures, m_Text, m_View);
    canvas.Execute(m_List.Commands());
    for (SdlOverlay* overlay : m_Overlays) {
        if (overlay->Visible()) overlay->Draw(canvas);
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    if (m_Present) SDL_RenderPresent(m_Renderer);

    m_Textures.EndFrame();
    m_Text.EndFrame();
    m_LastFrameTextRenders = m_Text.RenderCount() - rendersBefore;
}

bool SdlRenderer::Capture(Scene& scene, Node* /*camera*/, int width, int height, engine::Image& out) {
    // One interface camera sees the whole design; a camera node adds nothing to draw.
    if (!m_Renderer || width <= 0 || height <= 0 || width > kMaxCaptureSide || height > kMaxCaptureSide) {
        return false;
    }
    SDL_Texture* target =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        base::LogWarning("capture: no off-screen target: ", SDL_GetError());
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(m_Renderer);
    bool ok = SDL_SetRenderTarget(m_Renderer, target) == 0;
    if (ok) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_Renderer);
        DrawList list;
        list.Build(scene.Root());
        SdlCanvas canvas(m_Renderer, m_Textures, m_Text, FitDesign(width, height, /*wholeScale=*/false));
        canvas.Execute(list.Commands());
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        out = engine::Image();
        out.width = width;
        out.height = height;
        out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) ==
             0;
        if (!ok) base::LogWarning("capture: cannot read pixels: ", SDL_GetError());
    } else {
        base::LogWarning("capture: cannot draw off screen: ", SDL_GetError());
    }
    SDL_SetRenderTarget(m_Renderer, previous);
    SDL_DestroyTexture(target);
    return ok;
}

std::vector<std::uint8_t> SdlRenderer::EncodePng(const engine::Image& image) {
    return EncodePngBytes(image);
}

}  // namespace engine
