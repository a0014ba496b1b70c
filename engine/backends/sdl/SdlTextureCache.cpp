#include "engine/backends/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/PngCodec.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsSvg(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".svg";
}

// Keeps the SVG sizes of one sprite few: scales in quarter steps.
int ScaleKey(float scale) {
    return std::clamp(static_cast<int>(std::lround(scale * 4.0f)), 1, 32);
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, Resources resources)
    : m_Renderer(renderer), m_Resources(std::move(resources)) {}

SdlTextureCache::~SdlTextureCache() {
    auto destroy = [](const CachedTexture& t) {
        if (t.texture) SDL_DestroyTexture(t.texture);
    };
    for (auto& [key, t] : m_Sprites) destroy(t);
    for (auto& [key, t] : m_Files) destroy(t);
    for (auto& [key, entry] : m_Pictures) destroy(entry.texture);
}

CachedTexture SdlTextureCache::FromImage(const Image& image) {
    CachedTexture result;
    SDL_Surface* surface = SurfaceFromImage(image);
    if (!surface) return result;
    result.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (!result.texture) return result;
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    result.width = image.width;
    result.height = image.height;
    return result;
}

CachedTexture SdlTextureCache::Load(const std::filesystem::path& path, float scale) {
    CachedTexture result;
    ++m_Loads;
    SDL_Surface* surface = nullptr;
    if (IsSvg(path) && scale > 1.01f) {
        // Rasterised at its natural size first, to learn that size.
        if (SDL_Surface* natural = IMG_Load(path.string().c_str())) {
            const int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
            SDL_FreeSurface(natural);
            if (SDL_RWops* source = SDL_RWFromFile(path.string().c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(source, w, h);
                SDL_RWclose(source);
            }
        }
    }
    if (!surface) surface = IMG_Load(path.string().c_str());
    if (!surface) {
        LogWarning("sprite: cannot read ", path.string(), ": ", IMG_GetError());
        return result;
    }
    result.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    if (result.texture) {
        SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
        result.width = surface->w;
        result.height = surface->h;
    }
    SDL_FreeSurface(surface);
    return result;
}

const CachedTexture& SdlTextureCache::Sprite(const std::string& name, float scale) {
    const auto key = std::make_pair(name, ScaleKey(scale));
    auto found = m_Sprites.find(key);
    if (found != m_Sprites.end()) return found->second;
    const std::filesystem::path path = m_Resources.SpritePath(name);
    CachedTexture texture;
    if (path.empty()) {
        LogDebug("sprite: none named ", name);
    } else {
        texture = Load(path, key.second / 4.0f);
    }
    return m_Sprites.emplace(key, texture).first->second;
}

const CachedTexture& SdlTextureCache::File(const std::string& path) {
    auto found = m_Files.find(path);
    if (found != m_Files.end()) return found->second;
    CachedTexture texture;
    std::filesystem::path full(path);
    if (full.is_relative()) {
        full = Resources::IsSafeName(path) ? m_Resources.Root() / full : std::filesystem::path();
    }
    if (!full.empty()) {
        texture = Load(full, 1.0f);
    } else {
        LogWarning("picture: refused path ", path);
    }
    return m_Files.emplace(path, texture).first->second;
}

const CachedTexture& SdlTextureCache::Picture(const std::shared_ptr<const Image>& image) {
    static const CachedTexture none;
    if (!image || image->Empty()) return none;
    auto found = m_Pictures.find(image.get());
    // A new picture at the address of a released one is not the old picture.
    if (found != m_Pictures.end() && found->second.image.lock() != image) {
        if (found->second.texture.texture) SDL_DestroyTexture(found->second.texture.texture);
        m_Pictures.erase(found);
        found = m_Pictures.end();
    }
    if (found == m_Pictures.end()) {
        found = m_Pictures.emplace(image.get(), PictureEntry{image, FromImage(*image), 0}).first;
    }
    found->second.lastFrame = m_Frame;
    return found->second.texture;
}

void SdlTextureCache::EndFrame() {
    ++m_Frame;
    if (m_Frame % 60 != 0) return;
    std::erase_if(m_Pictures, [&](auto& item) {
        if (!item.second.image.expired() && m_Frame - item.second.lastFrame < 300) return false;
        if (item.second.texture.texture) SDL_DestroyTexture(item.second.texture.texture);
        return true;
    });
}

}  // namespace engine
