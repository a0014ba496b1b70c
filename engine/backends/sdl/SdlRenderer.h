#pragma once
// engine::Renderer on an SDL_Renderer: each frame builds the scene's draw
// list and, when it differs from the one on screen, executes it in the
// letterboxed viewport, then the overlays; a capture draws the same list into
// an off-screen target and reads it back. The software renderer keeps its
// picture between frames, so it draws again only the boxes around what
// changed and shows only those; the accelerated one draws changed frames whole.
// A window expose or resize, or a visible overlay, draws whole.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/SdlText.h"
#include "engine/backends/sdl/SdlTextureCache.h"
#include "engine/core/Resources.h"
#include "engine/platform/Renderer.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawDiff.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlCanvas;
class SdlOverlay;

class SdlRenderer final : public Renderer {
  public:
    // `renderer` must outlive this. `present` false: frames are drawn but
    // not shown (benchmarks).
    SdlRenderer(SDL_Renderer* renderer, Resources resources, bool present = true);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(Scene& scene) override;
    std::uint64_t FramesDrawn() const override { return m_FramesDrawn; }
    void Invalidate() override { m_Whole = true; }
    // Frames drawn whole, and the window pixels the last drawn frame drew.
    std::uint64_t WholeFramesDrawn() const { return m_WholeFramesDrawn; }
    const std::vector<PixelBox>& LastDrawnBoxes() const { return m_DrawnBoxes; }
    // Off: every changed frame draws whole (as the accelerated renderer does).
    void SetPartialRedraw(bool on) { m_Partial = on && m_Software; }
    bool PartialRedraw() const { return m_Partial; }
    bool Capture(Scene& scene, Node* camera, int width, int height, engine::Image& out) override;
    std::vector<std::uint8_t> EncodePng(const engine::Image& image) override;

    // Drawn over the scene, in order, while visible. Not owned.
    void AddOverlay(SdlOverlay* overlay) { m_Overlays.push_back(overlay); }
    void RemoveOverlay(SdlOverlay* overlay) { std::erase(m_Overlays, overlay); }

    // Texts rendered in the last drawn frame (0 when nothing changed).
    std::uint64_t LastFrameTextRenders() const { return m_LastFrameTextRenders; }
    std::uint64_t TotalTextRenders() const { return m_Text.RenderCount(); }
    const DrawList& LastDrawList() const { return m_Drawn; }
    Viewport LastViewport() const { return m_View; }
    SDL_Renderer* Handle() const { return m_Renderer; }
    // The scene drawn last (input goes to its interface), or null.
    Scene* LastScene() const { return m_Scene; }
    void ForgetScene() { m_Scene = nullptr; }

  private:
    static int WatchWindow(void* self, SDL_Event* event);
    // The boxes to draw again for the change from m_Drawn to m_List; false: draw whole.
    bool ChangedBoxes(const DrawDiff& diff, DirtyRegion& region, const std::vector<PixelBox>& bounds);
    void DrawWhole(SdlCanvas& canvas);
    void DrawBoxes(const DirtyRegion& region, const std::vector<PixelBox>& bounds);
    void Show(bool whole);

    SDL_Renderer* m_Renderer;
    bool m_Present;
    bool m_Software = false;
    bool m_Partial = false;
    SdlTextureCache m_Textures;
    SdlText m_Text;
    // Built this frame, and the one on screen with each command's pixel bounds.
    DrawList m_List;
    DrawList m_Drawn;
    std::vector<PixelBox> m_DrawnBounds;
    std::vector<PixelBox> m_DrawnBoxes;
    std::atomic<bool> m_Whole{true};
    bool m_OverlayShown = false;
    int m_OutputWidth = 0;
    int m_OutputHeight = 0;
    std::uint64_t m_FramesDrawn = 0;
    std::uint64_t m_WholeFramesDrawn = 0;
    std::vector<SdlOverlay*> m_Overlays;
    Viewport m_View;
    Scene* m_Scene = nullptr;
    std::uint64_t m_LastFrameTextRenders = 0;
};

}  // namespace engine
