#pragma once
// Text through SDL2_ttf: one texture per distinct text and style, kept while
// it is drawn, so a frame whose labels did not change renders no text.
// The default font is NanumGothic (Hangul and Latin).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ColorMarkup.h"
#include "engine/ui/Label.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class SdlText {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `renderer` must outlive this. `fontPath` empty: the default font.
    explicit SdlText(SDL_Renderer* renderer, std::filesystem::path fontPath = {});
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool HasFont() const { return !m_FontPath.empty(); }

    // The texture of `runs` at `pixelSize`, lines aligned within themselves,
    // wrapped at `wrapPixels` (<= 0: no wrapping). Colours are the runs' own
    // RGB; the caller sets alpha. Null texture when nothing can be shown.
    const TextTexture& Get(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels, TextAlign align);

    // Forgets textures not asked for during the last `frames` calls of EndFrame.
    void EndFrame(int keepFrames = 300);
    // Texts rendered (textures made) since creation.
    std::uint64_t RenderCount() const { return m_RenderCount; }
    std::size_t CachedCount() const { return m_Cache.size(); }
    // Width in pixels of `text` at `pixelSize`.
    int Measure(const std::string& text, int pixelSize);
    // Width and height in pixels of the block `Get` draws for the same runs,
    // without drawing it (no renderer needed).
    struct Extent {
        int width = 0;
        int height = 0;
        int lines = 0;
    };
    Extent MeasureBlock(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels);

  private:
    struct Entry {
        TextTexture texture;
        std::uint64_t lastFrame = 0;
    };
    TTF_Font* Font(int pixelSize);
    TextTexture Render(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels, TextAlign align);

    SDL_Renderer* m_Renderer;
    bool m_TtfStarted = false;
    std::filesystem::path m_FontPath;
    std::map<int, TTF_Font*> m_Fonts;
    std::unordered_map<std::string, Entry> m_Cache;
    std::uint64_t m_Frame = 0;
    std::uint64_t m_RenderCount = 0;
    TextTexture m_None;
};

}  // namespace engine
