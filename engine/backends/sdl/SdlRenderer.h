#pragma once
// engine::Renderer on an SDL_Renderer: each frame builds the scene's draw
// list and executes it in the letterboxed viewport, then the overlays; a
// capture draws the same list into an off-screen target and reads it back.

#include <cstdint>
#include <vector>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/SdlText.h"
#include "engine/backends/sdl/SdlTextureCache.h"
#include "engine/core/Resources.h"
#include "engine/platform/Renderer.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;

namespace engine {

class SdlOverlay;

class SdlRenderer final : public Renderer {
  public:
    // `renderer` must outlive this. `present` false: frames are drawn but
    // not shown (benchmarks).
    SdlRenderer(SDL_Renderer* renderer, Resources resources, bool present = true);

    void Draw(Scene& scene) override;
    bool Capture(Scene& scene, Node* camera, int width, int height, engine::Image& out) override;
    std::vector<std::uint8_t> EncodePng(const engine::Image& image) override;

    // Drawn over the scene, in order, while visible. Not owned.
    void AddOverlay(SdlOverlay* overlay) { m_Overlays.push_back(overlay); }
    void RemoveOverlay(SdlOverlay* overlay) { std::erase(m_Overlays, overlay); }

    // Texts rendered in the last drawn frame (0 when nothing changed).
    std::uint64_t LastFrameTextRenders() const { return m_LastFrameTextRenders; }
    std::uint64_t TotalTextRenders() const { return m_Text.RenderCount(); }
    const DrawList& LastDrawList() const { return m_List; }
    Viewport LastViewport() const { return m_View; }
    SDL_Renderer* Handle() const { return m_Renderer; }
    // The scene drawn last (input goes to its interface), or null.
    Scene* LastScene() const { return m_Scene; }
    void ForgetScene() { m_Scene = nullptr; }

  private:
    SDL_Renderer* m_Renderer;
    bool m_Present;
    SdlTextureCache m_Textures;
    SdlText m_Text;
    DrawList m_List;
    std::vector<SdlOverlay*> m_Overlays;
    Viewport m_View;
    Scene* m_Scene = nullptr;
    std::uint64_t m_LastFrameTextRenders = 0;
};

}  // namespace engine
