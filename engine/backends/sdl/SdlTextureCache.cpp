/*
 * Loads and keeps the renderer's textures for named sprites, picture files and in-memory images,
 * together with copies prepared at an exact target size. Sprites and files stay until destruction,
 * while images and sized copies are stamped with the frame of their last use and swept in
 * EndFrame. A sized copy is keyed by the address of its source texture, so ForgetSized has to run
 * whenever a source is destroyed earlier than the cache itself. Failed loads are stored as empty
 * textures and not retried on each request.
 */
#include "engine/backends/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/backends/sdl/SlicePieces.h"

namespace engine {
namespace {

// True when the surface has an alpha channel and none of it is see-through,
// or has no alpha channel at all.
bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    // This format puts the bytes in R, G, B, A order on any platform, so alpha is at offset 3 of
    // each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // If the check cannot be made, the picture counts as see-through.
    if (!rgba) return false;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Rows are found by pitch, as they may be padded beyond four bytes per pixel.
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return opaque;
}

bool IsSvg(const std::filesystem::path& path) {
    // Lowercased so that ".SVG" matches too. The unsigned char parameter matters because tolower
    // is undefined for negative values.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".svg";
}

// Sized copies larger than this are not kept; such quads stretch each frame.
constexpr long kMaxSizedPixels = 2048L * 2048L;

// Keeps the SVG sizes of one sprite few: scales in quarter steps.
int ScaleKey(float scale) {
    // The key counts quarters: 1.3 becomes 5, meaning 1.25. The limits stand for scales 0.25 and
    // 8.
    return std::clamp(static_cast<int>(std::lround(scale * 4.0f)), 1, 32);
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, Resources resources)
    : m_Renderer(renderer), m_Resources(std::move(resources)) {
    m_Slices.Load(m_Resources.Root() / "assets" / "sprites" / "slices.json");
}

SdlTextureCache::~SdlTextureCache() {
    // Has to run while the renderer is alive, since SDL_DestroyRenderer frees the textures still
    // attached to it.
    auto destroy = [](const CachedTexture& t) {
        if (t.texture) SDL_DestroyTexture(t.texture);
    };
    for (auto& [key, t] : m_Sprites) destroy(t);
    for (auto& [key, t] : m_Files) destroy(t);
    for (auto& [key, entry] : m_Pictures) destroy(entry.texture);
    for (auto& [key, entry] : m_Sized) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* SdlTextureCache::Sized(const CachedTexture& source, const SliceBorder* border, int width,
                                    int height, float unitScale, std::uint32_t tint) {
    // Null tells the caller to draw the source stretched. 2048x2048 is still accepted and
    // 2049x2048 is not.
    if (!source.texture || width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxSizedPixels) {
        return nullptr;
    }
    // The scale is rounded to 1/64, so tiny differences share a copy, and is 0 without a border
    // because it has no effect then. The top byte of the tint is masked off since Compose reads
    // only its RGB.
    const SizedKey key{
        source.texture, border, width, height, border ? static_cast<int>(std::lround(unitScale * 64.0f)) : 0,
        tint & 0xFFFFFF};
    auto found = m_Sized.find(key);
    if (found == m_Sized.end()) {
        // A null from Compose is stored too, so a failure is not repeated while the size keeps
        // being asked for.
        found = m_Sized.emplace(key, SizedEntry{Compose(source, border, width, height, unitScale, tint), 0})
                    .first;
    }
    found->second.lastFrame = m_Frame;
    return found->second.texture;
}

SDL_Texture* SdlTextureCache::Compose(const CachedTexture& source, const SliceBorder* border, int width,
                                      int height, float unitScale, std::uint32_t tint) {
    SDL_Texture* sized =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!sized) return nullptr;
    SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_BLEND);
    // This can happen in the middle of drawing, so the current target is remembered and put back
    // at the end.
    SDL_Texture* previous = SDL_GetRenderTarget(m_Renderer);
    if (SDL_SetRenderTarget(m_Renderer, sized) != 0) {
        SDL_DestroyTexture(sized);
        return nullptr;
    }
    // Clipping is turned off so that the pieces can reach the whole copy.
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_Renderer);
    // Copied, not blended, so edge alpha stays as drawn; alpha is applied
    // when the copy is drawn (fades change it every frame).
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    // The tint is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
    SDL_SetTextureColorMod(source.texture, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF);
    SDL_SetTextureAlphaMod(source.texture, 255);
    if (border) {
        for (const SlicePiece& piece : SlicePieces(source.width, source.height, source.pixelsPerUnit, *border,
                                                   width, height, unitScale)) {
            // Borders can leave pieces without area, and these are skipped.
            if (piece.sw <= 0 || piece.sh <= 0 || piece.tw <= 0 || piece.th <= 0) continue;
            const SDL_Rect from{piece.sx, piece.sy, piece.sw, piece.sh};
            const SDL_Rect to{piece.tx, piece.ty, piece.tw, piece.th};
            SDL_RenderCopy(m_Renderer, source.texture, &from, &to);
        }
    } else {
        SDL_RenderCopy(m_Renderer, source.texture, nullptr, nullptr);
    }
    // The source is also drawn directly elsewhere, so it must blend again.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(m_Renderer, previous);
    return sized;
}

void SdlTextureCache::ForgetSized(SDL_Texture* source) {
    // Without this, a later texture created at the same address would be served the copies of the
    // old one.
    std::erase_if(m_Sized, [&](auto& item) {
        if (item.first.source != source) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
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
    result.opaque = true;
    // Starts at the first alpha byte and steps a whole pixel; one value below 255 settles it.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            result.opaque = false;
            break;
        }
    }
    return result;
}

CachedTexture SdlTextureCache::Load(const std::filesystem::path& path, float scale) {
    CachedTexture result;
    ++m_Loads;
    SDL_Surface* surface = nullptr;
    int naturalWidth = 0;
    // Scales up to 1 use the plain load below; from ScaleKey the first larger step is 1.25.
    if (IsSvg(path) && scale > 1.01f) {
        // Rasterised at its natural size first, to learn that size.
        if (SDL_Surface* natural = IMG_Load(path.string().c_str())) {
            naturalWidth = natural->w;
            // A natural 100x60 at 1.25 is rasterised at 125x75, and neither side drops below 1.
            const int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
            SDL_FreeSurface(natural);
            if (SDL_RWops* source = SDL_RWFromFile(path.string().c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(source, w, h);
                // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here.
                SDL_RWclose(source);
            }
        }
    }
    // Serves the other formats and small scales, and is also the fallback when sized rasterising
    // failed.
    if (!surface) surface = IMG_Load(path.string().c_str());
    if (!surface) {
        base::LogWarning("sprite: cannot read ", path.string(), ": ", IMG_GetError());
        return result;
    }
    result.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    if (result.texture) {
        SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
        result.width = surface->w;
        result.height = surface->h;
        // Records the scale really reached, such as 125 / 100 = 1.25, which Compose passes on for
        // cutting the borders.
        if (naturalWidth > 0) result.pixelsPerUnit = static_cast<float>(surface->w) / naturalWidth;
        result.opaque = IsOpaque(surface);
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
        base::LogDebug("sprite: none named ", name);
    } else {
        // Loads at the scale of the key, not the one requested, so the result does not depend on
        // which caller came first.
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
        // A relative path must pass the name check and is resolved under the resource root; an
        // absolute one is used as given.
        full = Resources::IsSafeName(path) ? m_Resources.Root() / full : std::filesystem::path();
    }
    if (!full.empty()) {
        texture = Load(full, 1.0f);
    } else {
        base::LogWarning("picture: refused path ", path);
    }
    // Refused and unreadable paths are remembered as well, so each is logged once.
    return m_Files.emplace(path, texture).first->second;
}

const CachedTexture& SdlTextureCache::Picture(const std::shared_ptr<const Image>& image) {
    static const CachedTexture none;
    if (!image || image->Empty()) return none;
    auto found = m_Pictures.find(image.get());
    // A new picture at the address of a released one is not the old picture.
    if (found != m_Pictures.end() && found->second.image.lock() != image) {
        // Copies first, then the texture, then the entry: both earlier steps need the pointer that
        // the entry holds.
        ForgetSized(found->second.texture.texture);
        if (found->second.texture.texture) SDL_DestroyTexture(found->second.texture.texture);
        m_Pictures.erase(found);
        found = m_Pictures.end();
    }
    if (found == m_Pictures.end()) {
        // The entry holds only a weak reference, so caching a picture does not keep its pixels
        // alive.
        found = m_Pictures.emplace(image.get(), PictureEntry{image, FromImage(*image), 0}).first;
    }
    found->second.lastFrame = m_Frame;
    return found->second.texture;
}

void SdlTextureCache::EndFrame() {
    ++m_Frame;
    if (m_Frame % 60 != 0) return;
    std::erase_if(m_Pictures, [&](auto& item) {
        // A picture stays while someone still owns it and it was used within 300 frames. A
        // released one goes at the next sweep, up to 60 frames later.
        if (!item.second.image.expired() && m_Frame - item.second.lastFrame < 300) return false;
        ForgetSized(item.second.texture.texture);
        if (item.second.texture.texture) SDL_DestroyTexture(item.second.texture.texture);
        return true;
    });
    // Sizes seen only during a tween go soon.
    std::erase_if(m_Sized, [&](auto& item) {
        // A size last used at frame 100 survives the sweep at 180 and goes at 240.
        if (m_Frame - item.second.lastFrame < 90) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
