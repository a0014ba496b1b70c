/*
 * Draws a scene's command list to the SDL target, repainting as little as it can. Draw builds the
 * new list, compares it with the one on screen and returns early when nothing changed; otherwise
 * it repaints either the whole picture or just the boxes ChangedBoxes finds, and Show presents the
 * result. m_Drawn and m_DrawnBounds describe the picture on screen and are replaced together once
 * drawing is done. Capture renders a separate list off screen and asks for a whole frame
 * afterwards.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstring>

#include "base/Log.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/backends/sdl/SdlCanvas.h"
#include "engine/backends/sdl/SdlOverlay.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawDiff.h"

namespace engine {
namespace {

// The colour of the bars around the design and of the design's own ground.
constexpr SDL_Color kBars{0, 0, 0, 255};
constexpr SDL_Color kGround{24, 22, 30, 255};
constexpr int kMaxCaptureSide = 8192;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Resources resources, bool present)
    : m_Renderer(renderer), m_Present(present), m_Textures(renderer, resources), m_Text(renderer) {
    SDL_RendererInfo info{};
    if (m_Renderer && SDL_GetRendererInfo(m_Renderer, &info) == 0) {
        m_Software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    m_Partial = m_Software;
    SDL_AddEventWatch(&SdlRenderer::WatchWindow, this);
}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(&SdlRenderer::WatchWindow, this);
}

// SDL may call this from another thread as an event is queued, so it touches nothing but the
// atomic m_Whole. Draw clears that flag with an exchange before it draws, so an expose arriving
// meanwhile is kept for the next frame.
int SdlRenderer::WatchWindow(void* self, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            static_cast<SdlRenderer*>(self)->m_Whole = true;
            break;
        default:
            break;
    }
    return 0;
}

void SdlRenderer::Draw(Scene& scene) {
    m_Scene = &scene;
    if (!m_Renderer) return;
    const std::uint64_t rendersBefore = m_Text.RenderCount();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    if (width != m_OutputWidth || height != m_OutputHeight) m_Whole = true;
    m_OutputWidth = width;
    m_OutputHeight = height;
    m_View = FitDesign(width, height, /*wholeScale=*/true);

    m_List.Build(scene.Root());
    bool overlay = false;
    for (SdlOverlay* each : m_Overlays) overlay = overlay || each->Visible();
    // An overlay draws where it likes: whole frames while one shows and once after.
    bool whole = m_Whole.exchange(false) || overlay || m_OverlayShown;
    m_OverlayShown = overlay;
    DrawDiff diff;
    if (!whole) {
        diff = CompareDrawLists(m_Drawn.Commands(), m_List.Commands());
        if (diff.Unchanged()) {
            m_LastFrameTextRenders = 0;
            return;
        }
    }

    std::vector<PixelBox> bounds;
    DirtyRegion region;
    if (m_Partial) {
        // Measured even when this frame is drawn whole, as the next one needs these bounds to know
        // which pixels to erase.
        SdlCanvas measure(m_Renderer, m_Textures, m_Text, m_View);
        bounds.reserve(m_List.Commands().size());
        for (const DrawCommand& command : m_List.Commands()) bounds.push_back(measure.Bounds(command));
        if (!whole) whole = !ChangedBoxes(diff, region, bounds);
    } else {
        whole = true;
    }

    if (whole) {
        SdlCanvas canvas(m_Renderer, m_Textures, m_Text, m_View);
        DrawWhole(canvas);
        m_DrawnBoxes.assign(1, PixelBox{0, 0, width, height});
        ++m_WholeFramesDrawn;
    } else {
        DrawBoxes(region, bounds);
        m_DrawnBoxes = region.Boxes();
    }
    ++m_FramesDrawn;
    // Swapped only after drawing, because DrawWhole and DrawBoxes read m_List while ChangedBoxes
    // needs the previous m_Drawn with its own bounds.
    std::swap(m_Drawn, m_List);
    m_DrawnBounds = std::move(bounds);
    Show(whole);

    m_Textures.EndFrame();
    m_Text.EndFrame();
    m_LastFrameTextRenders = m_Text.RenderCount() - rendersBefore;
}

// Collects the old places of what went and the new places of what came. With a 1000 x 500
// viewport, boxes adding up to 249,999 pixels are still drawn one by one; at 250,000 the frame is
// drawn whole.
bool SdlRenderer::ChangedBoxes(const DrawDiff& diff, DirtyRegion& region,
                               const std::vector<PixelBox>& bounds) {
    // The old bounds must cover the picture on screen (not so after whole-only frames).
    if (diff.reordered || m_DrawnBounds.size() != m_Drawn.Commands().size()) return false;
    // Boxes are cut to the viewport because DrawBoxes fills them with the ground colour, which
    // would otherwise spill onto the bars.
    const PixelBox view{m_View.x, m_View.y, m_View.width, m_View.height};
    for (std::size_t i : diff.gone) {
        if (i < m_DrawnBounds.size()) region.Add(Overlap(m_DrawnBounds[i], view));
    }
    for (std::size_t i : diff.added) region.Add(Overlap(bounds[i], view));
    // Past about half the picture, one whole pass is cheaper than clipped ones.
    return region.Area() * 2 < view.Area();
}

void SdlRenderer::DrawWhole(SdlCanvas& canvas) {
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(m_Renderer);
    const SDL_Rect ground{m_View.x, m_View.y, m_View.width, m_View.height};
    // Opaque: a plain fill, not a blend of every pixel.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kGround.r, kGround.g, kGround.b, kGround.a);
    SDL_RenderFillRect(m_Renderer, &ground);
    canvas.Execute(m_List.Commands());
    for (SdlOverlay* overlay : m_Overlays) {
        if (overlay->Visible()) overlay->Draw(canvas);
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

// Repaints each box from the ground up: the fill wipes what lay there, so unchanged commands that
// touch the box are drawn again too. `bounds` must match m_List index by index. Overlays are
// absent, as Draw chooses a whole frame while one is visible.
void SdlRenderer::DrawBoxes(const DirtyRegion& region, const std::vector<PixelBox>& bounds) {
    for (const PixelBox& box : region.Boxes()) {
        const SDL_Rect clip{box.x, box.y, box.w, box.h};
        SDL_RenderSetClipRect(m_Renderer, &clip);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, kGround.r, kGround.g, kGround.b, kGround.a);
        // A fill rather than SDL_RenderClear, which ignores the clip and would wipe the rest of
        // the picture.
        SDL_RenderFillRect(m_Renderer, &clip);
        SdlCanvas canvas(m_Renderer, m_Textures, m_Text, m_View, box);
        canvas.Execute(m_List.Commands(), &bounds);
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

void SdlRenderer::Show(bool whole) {
    if (!m_Present) return;
    SDL_Window* window = m_Software ? SDL_RenderGetWindow(m_Renderer) : nullptr;
    if (whole || window == nullptr || SDL_GetRenderTarget(m_Renderer) != nullptr) {
        SDL_RenderPresent(m_Renderer);
        return;
    }
    // The software renderer draws into the window's own pixels: show just the changed boxes.
    SDL_RenderFlush(m_Renderer);
    std::vector<SDL_Rect> rects;
    for (const PixelBox& box : m_DrawnBoxes) rects.push_back({box.x, box.y, box.w, box.h});
    // This call bypasses the renderer, so the flush has to come first: batched drawing might not
    // be in the window's pixels yet.
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
        SDL_RenderPresent(m_Renderer);
    }
}

// On false, `out` is untouched if the size was refused or the target could not be made or set, but
// already reset to the full size if only the read-back failed.
bool SdlRenderer::Capture(Scene& scene, Node* camera, int width, int height, engine::Image& out) {
    // The interface camera sees the whole design; a camera node sees only
    // what is drawn beneath it, in the places it has on screen.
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
        // Transparent, with no bars or ground: pixels that nothing draws on keep an alpha of 0.
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_Renderer);
        DrawList list;
        list.Build(camera != nullptr ? *camera : scene.Root());
        SdlCanvas canvas(m_Renderer, m_Textures, m_Text, FitDesign(width, height, /*wholeScale=*/false));
        canvas.Execute(list.Commands());
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        out = engine::Image();
        out.width = width;
        out.height = height;
        // Four bytes a pixel with no padding between rows, to match the pitch below: 640 x 360
        // takes 921,600 bytes in rows of 2,560.
        out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) ==
             0;
        if (!ok) base::LogWarning("capture: cannot read pixels: ", SDL_GetError());
    } else {
        base::LogWarning("capture: cannot draw off screen: ", SDL_GetError());
    }
    // Runs on failure too: the earlier target must be back before this one is destroyed.
    SDL_SetRenderTarget(m_Renderer, previous);
    SDL_DestroyTexture(target);
    // Some drivers lose the window's picture when the target switches.
    m_Whole = true;
    return ok;
}

std::vector<std::uint8_t> SdlRenderer::EncodePng(const engine::Image& image) {
    return EncodePngBytes(image);
}

}  // namespace engine
