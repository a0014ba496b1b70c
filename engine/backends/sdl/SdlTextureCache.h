#pragma once
// Textures of sprites by name (SVG or PNG under the resources' sprites
// folder), of pictures by path and of pictures in memory. Each is loaded
// once; a missing one is remembered as missing (one log line) and draws
// nothing. SVG is rasterised at the display scale so it stays sharp.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl/SpriteSlices.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels of the texture
    int height = 0;
    // Texture pixels per unit of the sprite's own size (SVG rasterised larger).
    float pixelsPerUnit = 1.0f;
    // Every pixel fully opaque (so a stretched copy is too).
    bool opaque = false;
};

class SdlTextureCache {
  public:
    SdlTextureCache(SDL_Renderer* renderer, Resources resources);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // `scale`: pixels per design unit of the target (SVG only).
    const CachedTexture& Sprite(const std::string& name, float scale);
    // A picture file, relative to the resource root unless absolute.
    const CachedTexture& File(const std::string& path);
    const CachedTexture& Picture(const std::shared_ptr<const Image>& image);
    // The sprite's stretch borders, or null when it stretches whole.
    const SliceBorder* Slice(const std::string& name) const { return m_Slices.Find(name); }

    // `source` drawn at exactly `width` x `height` pixels (stretched whole, or
    // in nine pieces by `border` at `unitScale` pixels per design unit) and
    // tinted by `tint` (0xRRGGBB), made once and kept while it is drawn, so
    // each frame copies pixels 1:1 with no colour arithmetic: the software
    // renderer stretches and tints slowly, and drawing at the final size also
    // keeps edges sharp. Null when it cannot be made.
    SDL_Texture* Sized(const CachedTexture& source, const SliceBorder* border, int width, int height,
                       float unitScale, std::uint32_t tint = 0xFFFFFF);

    // Pictures in memory and sized copies not drawn for a while are released.
    void EndFrame();
    std::size_t LoadCount() const { return m_Loads; }
    std::size_t SizedCount() const { return m_Sized.size(); }

  private:
    struct PictureEntry {
        std::weak_ptr<const Image> image;
        CachedTexture texture;
        std::uint64_t lastFrame = 0;
    };
    struct SizedKey {
        SDL_Texture* source;
        const SliceBorder* border;
        int width;
        int height;
        int unitScale;  // in 1/64 steps
        std::uint32_t tint;
        auto operator<=>(const SizedKey&) const = default;
    };
    struct SizedEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
    };
    CachedTexture Load(const std::filesystem::path& path, float scale);
    void ForgetSized(SDL_Texture* source);
    SDL_Texture* Compose(const CachedTexture& source, const SliceBorder* border, int width, int height,
                         float unitScale, std::uint32_t tint);
    CachedTexture FromImage(const Image& image);

    SDL_Renderer* m_Renderer;
    Resources m_Resources;
    SpriteSlices m_Slices;
    std::map<std::pair<std::string, int>, CachedTexture> m_Sprites;
    std::unordered_map<std::string, CachedTexture> m_Files;
    std::unordered_map<const Image*, PictureEntry> m_Pictures;
    std::map<SizedKey, SizedEntry> m_Sized;
    std::uint64_t m_Frame = 0;
    std::size_t m_Loads = 0;
};

}  // namespace engine
