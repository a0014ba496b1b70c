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

#include "engine/core/Resources.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels of the texture
    int height = 0;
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

    // Pictures in memory that were not drawn for a while are released.
    void EndFrame();
    std::size_t LoadCount() const { return m_Loads; }

  private:
    struct PictureEntry {
        std::weak_ptr<const Image> image;
        CachedTexture texture;
        std::uint64_t lastFrame = 0;
    };
    CachedTexture Load(const std::filesystem::path& path, float scale);
    CachedTexture FromImage(const Image& image);

    SDL_Renderer* m_Renderer;
    Resources m_Resources;
    std::map<std::pair<std::string, int>, CachedTexture> m_Sprites;
    std::unordered_map<std::string, CachedTexture> m_Files;
    std::unordered_map<const Image*, PictureEntry> m_Pictures;
    std::uint64_t m_Frame = 0;
    std::size_t m_Loads = 0;
};

}  // namespace engine
