/*
 * Turns coloured text runs into textures through SDL_ttf and caches both the fonts and the
 * results. Get looks a text up by a key of its content and style, and on a miss Render lays out
 * the lines, composes them on one surface and uploads it. Measure supplies the widths for both
 * Render and MeasureBlock, so they break lines alike. EndFrame advances the frame counter by which
 * unused textures are dropped, while fonts stay open until destruction.
 */
#include "engine/backends/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/Log.h"
#include "engine/backends/sdl/TextLayout.h"

namespace engine {
namespace {

constexpr int kMaxPixelSize = 256;
constexpr int kMaxTextureSide = 4096;

std::uint8_t Byte(float channel) {
    // Clamped before scaling, so out-of-range channels cannot wrap; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string CacheKey(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels, TextAlign align) {
    // Each run's text is preceded by its length, so a '|' or digits inside a text cannot make two
    // different lists of runs share a key. Alpha is left out, which lets a fading label reuse one
    // texture.
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapPixels) + '|' +
                      std::to_string(static_cast<int>(align));
    for (const TextRun& run : runs) {
        key += '|';
        key += static_cast<char>(Byte(run.color.r));
        key += static_cast<char>(Byte(run.color.g));
        key += static_cast<char>(Byte(run.color.b));
        key += std::to_string(run.text.size());
        key += ':';
        key += run.text;
    }
    return key;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path fontPath) : m_Renderer(renderer) {
    // Init and Quit are counted by the library, so several instances may live.
    if (TTF_Init() != 0) {
        base::LogError("text: cannot start the font library: ", TTF_GetError());
        return;
    }
    // Set only on success, so the destructor's TTF_Quit pairs with a TTF_Init that worked.
    m_TtfStarted = true;
    std::error_code error;
    for (const std::filesystem::path& candidate :
         {fontPath, std::filesystem::path(kDefaultFont), std::filesystem::path(kFallbackFont)}) {
        // The first regular file wins. The error_code overload makes an unreadable path count as
        // absent instead of throwing.
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error)) {
            m_FontPath = candidate;
            break;
        }
    }
    if (m_FontPath.empty()) base::LogError("text: no font found (install fonts-nanum); labels are not drawn");
}

SdlText::~SdlText() {
    for (auto& [key, entry] : m_Cache) {
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
    }
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : m_Fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (m_TtfStarted) TTF_Quit();
}

TTF_Font* SdlText::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto found = m_Fonts.find(pixelSize);
    if (found != m_Fonts.end()) return found->second;
    TTF_Font* font = m_FontPath.empty() ? nullptr : TTF_OpenFont(m_FontPath.string().c_str(), pixelSize);
    if (!m_FontPath.empty() && !font)
        base::LogWarning("text: cannot open ", m_FontPath.string(), ": ", TTF_GetError());
    // A failed open is stored as null too, so each size is tried and warned about only once.
    m_Fonts.emplace(pixelSize, font);
    return font;
}

int SdlText::Measure(const std::string& text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    int width = 0;
    int height = 0;
    // No font, an empty text and a failed measurement all give width 0.
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

SdlText::Extent SdlText::MeasureBlock(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels) {
    TTF_Font* font = Font(pixelSize);
    Extent extent;
    if (!font) return extent;
    const auto lines = LayoutText(
        runs, wrapPixels, [&](std::string_view text) { return Measure(std::string(text), pixelSize); });
    for (const TextLine& line : lines) extent.width = std::max(extent.width, line.width);
    extent.lines = static_cast<int>(lines.size());
    // Lines are spaced by the font's line skip, as in Render: three lines with a skip of 30 make
    // 90 pixels.
    extent.height = std::max(1, TTF_FontLineSkip(font)) * extent.lines;
    return extent;
}

const TextTexture& SdlText::Get(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels,
                                TextAlign align) {
    // Clamped before the key is built, so sizes 256 and 300 share one texture.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::string key = CacheKey(runs, pixelSize, wrapPixels, align);
    auto found = m_Cache.find(key);
    if (found == m_Cache.end()) {
        // An empty result is cached as well, so a text that cannot be drawn is not rendered again
        // each frame.
        found = m_Cache.emplace(key, Entry{Render(runs, pixelSize, wrapPixels, align), 0}).first;
    }
    found->second.lastFrame = m_Frame;
    // The map keeps its elements in place when it grows, so the reference holds until EndFrame
    // drops the entry.
    return found->second.texture;
}

void SdlText::EndFrame(int keepFrames) {
    ++m_Frame;
    // Sweeps only on every 60th call, so an entry can outlast keepFrames. With 300, a text last
    // used at frame 10 survives the sweep at 300 and goes at 360.
    if (m_Frame % 60 != 0) return;
    std::erase_if(m_Cache, [&](auto& item) {
        if (m_Frame - item.second.lastFrame <= static_cast<std::uint64_t>(keepFrames)) return false;
        if (item.second.texture.texture) SDL_DestroyTexture(item.second.texture.texture);
        return true;
    });
}

TextTexture SdlText::Render(const std::vector<TextRun>& runs, int pixelSize, int wrapPixels,
                            TextAlign align) {
    TextTexture result;
    TTF_Font* font = Font(pixelSize);
    if (!font || !m_Renderer) return result;
    ++m_RenderCount;
    const auto lines = LayoutText(
        runs, wrapPixels, [&](std::string_view text) { return Measure(std::string(text), pixelSize); });
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    const int height = lineSkip * static_cast<int>(lines.size());
    if (width <= 0 || height <= 0) return result;
    // Longer lines are cut at the limit. A centred line of 5000 pixels starts at -452 and loses
    // the same amount on both sides.
    width = std::min(width, kMaxTextureSide);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, std::min(height, kMaxTextureSide), 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return result;
    // Starts fully transparent, so gaps between and beside the lines stay see-through.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    int y = 0;
    for (const TextLine& line : lines) {
        int start = 0;
        // In a block 200 wide, a line of 120 starts at 40 when centred and at 80 when aligned
        // right.
        if (align == TextAlign::Center) start = (width - line.width) / 2;
        if (align == TextAlign::Right) start = width - line.width;
        for (const TextSegment& segment : line.segments) {
            if (segment.text.empty()) continue;
            const SDL_Color color{Byte(segment.color.r), Byte(segment.color.g), Byte(segment.color.b), 255};
            SDL_Surface* piece = TTF_RenderUTF8_Blended(font, segment.text.c_str(), color);
            // A segment that fails is skipped while the others keep their places, because each x
            // comes from the layout.
            if (!piece) continue;
            // Segments do not overlap: copy their pixels, alpha included.
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_Rect at{start + segment.x, y, piece->w, piece->h};
            SDL_BlitSurface(piece, nullptr, canvas, &at);
            SDL_FreeSurface(piece);
        }
        y += lineSkip;
    }
    result.texture = SDL_CreateTextureFromSurface(m_Renderer, canvas);
    if (result.texture) {
        SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
        result.width = canvas->w;
        result.height = canvas->h;
    } else {
        base::LogWarning("text: cannot make a texture: ", SDL_GetError());
    }
    SDL_FreeSurface(canvas);
    return result;
}

}  // namespace engine
