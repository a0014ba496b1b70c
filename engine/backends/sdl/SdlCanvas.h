#pragma once
// Drawing in design space onto the current SDL target: sprites, pictures,
// text and filled rectangles, with a clip stack kept inside the viewport.

#include <array>
#include <string>
#include <vector>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/core/Types.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlText;
class SdlTextureCache;
struct CachedTexture;
struct SliceBorder;
struct TextTexture;

class SdlCanvas {
  public:
    // `limit` (when not empty) keeps every drawing inside it, on top of the viewport.
    SdlCanvas(SDL_Renderer* renderer, SdlTextureCache& textures, SdlText& text, Viewport view,
              PixelBox limit = {});

    // `bounds` (when given, one per command): commands outside the limit are skipped.
    void Execute(const std::vector<DrawCommand>& commands, const std::vector<PixelBox>* bounds = nullptr);
    void Run(const DrawCommand& command);
    // The window pixels a command may touch (empty for clip markers and what draws nothing).
    PixelBox Bounds(const DrawCommand& command);

    void FillRect(const Rect& rect, Color color);
    // Text in `rect` (vertically centred, horizontally by `align`).
    void DrawText(const Rect& rect, const std::vector<TextRun>& runs, int fontSize, TextAlign align,
                  float alpha, float wrapWidth = 0.0f, float nodeScale = 1.0f);
    void DrawSprite(const Rect& rect, const std::string& sprite, Color color, float fill = 1.0f);

    const Viewport& View() const { return m_View; }
    // Text textures asked for during this canvas's life.
    int TextsDrawn() const { return m_TextsDrawn; }

  private:
    struct PixelRect {
        float x, y, w, h;
    };
    PixelRect ToPixels(const Rect& rect) const;
    // The whole-pixel box a picture of `rect` is drawn in, flips undone.
    PixelBox TargetBox(const Rect& rect) const;
    // Where a text texture of width x height lands in `rect`.
    PixelBox TextBox(const Rect& rect, TextAlign align, int width, int height) const;
    const TextTexture& TextFor(const DrawCommand& command);
    void DrawTextCommand(const DrawCommand& command);
    void PushClip(const Rect& rect);
    void PopClip();
    void ApplyClip();
    // `border`: drawn in nine pieces (null: stretched whole).
    void DrawTexture(const CachedTexture& texture, const SliceBorder* border, const Rect& rect, Color color,
                     float fill);
    // A sprite by name: in nine pieces when the skin gives it borders.
    void DrawNamedSprite(const std::string& sprite, const Rect& rect, Color color, float fill);

    SDL_Renderer* m_Renderer;
    SdlTextureCache& m_Textures;
    SdlText& m_Text;
    Viewport m_View;
    // Integer pixel clips: x, y, w, h; the first is the viewport.
    std::vector<std::array<int, 4>> m_Clips;
    int m_TextsDrawn = 0;
};

}  // namespace engine
