/*
 * Draws engine commands with an SDL renderer, turning design-space rectangles into window pixels
 * through m_View. Execute walks a command list and Run sends each command to the clip stack, the
 * text path or the texture path. Textures come from m_Textures and m_Text, which the canvas only
 * refers to, so they must outlive it. The bottom entry of m_Clips is the area this canvas may draw
 * in; later entries only narrow it. Bounds uses the same box calculations as drawing, so a caller
 * can work out beforehand what a command will touch.
 */
#include "engine/backends/sdl/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backends/sdl/SdlText.h"
#include "engine/backends/sdl/SdlTextureCache.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SdlTextureCache& textures, SdlText& text, Viewport view,
                     PixelBox limit)
    : m_Renderer(renderer), m_Textures(textures), m_Text(text), m_View(view) {
    // Clipping to the view keeps drawing off the bars around it; an empty `limit` means the whole
    // view.
    PixelBox first{view.x, view.y, view.width, view.height};
    if (!limit.Empty()) first = Overlap(first, limit);
    m_Clips.push_back({first.x, first.y, first.w, first.h});
    ApplyClip();
}

// Rounds the two edges and not the size, so that touching rectangles still touch. From x 10.4 with
// width 5.2 the box runs from 10 to 16, and a neighbour starting at 15.6 also begins at 16.
PixelBox SdlCanvas::TargetBox(const Rect& rect) const {
    PixelRect p = ToPixels(rect);
    // A negative size means a mirrored picture; the box is turned round to a positive size, so x
    // 100 with width -40 becomes x 60 with width 40. DrawTexture takes the mirroring from the rect
    // itself.
    if (p.w < 0) {
        p.x += p.w;
        p.w = -p.w;
    }
    if (p.h < 0) {
        p.y += p.h;
        p.h = -p.h;
    }
    const int left = static_cast<int>(std::lround(p.x));
    const int top = static_cast<int>(std::lround(p.y));
    return {left, top, static_cast<int>(std::lround(p.x + p.w)) - left,
            static_cast<int>(std::lround(p.y + p.h)) - top};
}

PixelBox SdlCanvas::TextBox(const Rect& rect, TextAlign align, int width, int height) const {
    const PixelRect box = ToPixels(rect);
    // Centred unless the alignment says otherwise. Text larger than the rect sticks out instead of
    // being shrunk.
    float x = box.x + (box.w - width) * 0.5f;
    if (align == TextAlign::Left) x = box.x;
    if (align == TextAlign::Right) x = box.x + box.w - width;
    const float y = box.y + (box.h - height) * 0.5f;
    // Whole pixels keep glyphs sharp.
    return {static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), width, height};
}

const TextTexture& SdlCanvas::TextFor(const DrawCommand& command) {
    // Text is made at its final pixel size instead of being stretched: font size 20 at view scale
    // 1.5 and node scale 2 asks for 60 pixels. A node scale of zero or less counts as 1.
    const float scale = m_View.scale * (command.scale > 0.0f ? command.scale : 1.0f);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(command.fontSize * scale)));
    // 0 stands for no wrap width, so a tiny positive width is held at 1 or more to stay distinct
    // from it.
    const int wrap =
        command.wrapWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(command.wrapWidth * scale))) : 0;
    return m_Text.Get(command.runs, pixelSize, wrap, command.align);
}

// Clip markers and commands without a visible box give an empty result. A partly filled quad still
// reports its full rectangle.
PixelBox SdlCanvas::Bounds(const DrawCommand& command) {
    PixelBox box;
    if (command.kind == DrawKind::Quad) {
        box = TargetBox(command.rect);
    } else if (command.kind == DrawKind::Text && !command.runs.empty()) {
        // Measuring needs the finished texture, so this makes the same request to m_Text as
        // drawing does.
        const TextTexture& text = TextFor(command);
        if (text.texture) box = TextBox(command.rect, command.align, text.width, text.height);
    }
    // Tested before the margin is added, which would turn a 0 x 0 box into 2 x 2.
    if (box.Empty()) return {};
    // A pixel of margin for linear filtering at the edges.
    return {box.x - 1, box.y - 1, box.w + 2, box.h + 2};
}

SdlCanvas::PixelRect SdlCanvas::ToPixels(const Rect& rect) const {
    // The top edge becomes the pixel y because y points down in the window. Sizes keep their sign.
    return {m_View.ToPixelX(rect.Left()), m_View.ToPixelY(rect.Top()), rect.size.x * m_View.scale,
            rect.size.y * m_View.scale};
}

void SdlCanvas::ApplyClip() {
    const auto& c = m_Clips.back();
    const SDL_Rect clip{c[0], c[1], std::max(0, c[2]), std::max(0, c[3])};
    SDL_RenderSetClipRect(m_Renderer, &clip);
}

void SdlCanvas::PushClip(const Rect& rect) {
    const PixelRect p = ToPixels(rect);
    const auto& outer = m_Clips.back();
    // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
    // The result is then cut to the enclosing clip, so a nested clip can never widen it.
    const int left = std::max(outer[0], static_cast<int>(std::floor(p.x)));
    const int top = std::max(outer[1], static_cast<int>(std::floor(p.y)));
    const int right = std::min(outer[0] + outer[2], static_cast<int>(std::ceil(p.x + p.w)));
    const int bottom = std::min(outer[1] + outer[3], static_cast<int>(std::ceil(p.y + p.h)));
    // Rectangles that don't overlap give a zero size, not a negative one. The entry is pushed even
    // then, so that the matching PopClip removes the right one.
    m_Clips.push_back({left, top, std::max(0, right - left), std::max(0, bottom - top)});
    ApplyClip();
}

void SdlCanvas::PopClip() {
    // The bottom entry stays, so a surplus pop is harmless and ApplyClip always has an entry to
    // read.
    if (m_Clips.size() > 1) m_Clips.pop_back();
    ApplyClip();
}

// `bounds` runs parallel to `commands` by index; a command without an entry is drawn. Clips still
// open at the end are popped, so the next list starts from the bottom clip.
void SdlCanvas::Execute(const std::vector<DrawCommand>& commands, const std::vector<PixelBox>* bounds) {
    const auto& first = m_Clips.front();
    const PixelBox limit{first[0], first[1], first[2], first[3]};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        const bool marker = command.kind == DrawKind::ClipPush || command.kind == DrawKind::ClipPop;
        // Clip markers run even when what they enclose is skipped, since leaving one out would
        // unbalance the stack.
        if (!marker && bounds != nullptr && i < bounds->size() && !Meet((*bounds)[i], limit)) continue;
        Run(command);
    }
    while (m_Clips.size() > 1) PopClip();
}

void SdlCanvas::Run(const DrawCommand& command) {
    switch (command.kind) {
        case DrawKind::ClipPush:
            PushClip(command.rect);
            return;
        case DrawKind::ClipPop:
            PopClip();
            return;
        case DrawKind::Text: {
            DrawTextCommand(command);
            return;
        }
        case DrawKind::Quad: {
            // The first source set wins: image, then sprite, then imagePath. A quad with none of
            // them draws nothing.
            const CachedTexture* texture = nullptr;
            if (command.image) {
                texture = &m_Textures.Picture(command.image);
            } else if (!command.sprite.empty()) {
                DrawNamedSprite(command.sprite, command.rect, command.color, command.fill);
                return;
            } else if (!command.imagePath.empty()) {
                texture = &m_Textures.File(command.imagePath);
            }
            if (texture) DrawTexture(*texture, nullptr, command.rect, command.color, command.fill);
            return;
        }
    }
}

void SdlCanvas::DrawTexture(const CachedTexture& texture, const SliceBorder* border, const Rect& rect,
                            Color color, float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f || !texture.texture) return;
    int flip = SDL_FLIP_NONE;
    if (rect.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (rect.size.y < 0) flip |= SDL_FLIP_VERTICAL;
    // Whole pixels: the copy made at this size is drawn 1:1.
    const PixelBox box = TargetBox(rect);
    const int left = box.x;
    const int top = box.y;
    const int width = box.w;
    const int height = box.h;
    if (width <= 0 || height <= 0) return;
    // Packed as 0xRRGGBB; the colour (1, 0.5, 0) becomes 0xFF8000. Alpha stays out and is applied
    // at draw time.
    const std::uint32_t tint = static_cast<std::uint32_t>(Channel(color.r)) << 16 |
                               static_cast<std::uint32_t>(Channel(color.g)) << 8 | Channel(color.b);
    // The tint is passed in here, so a copy from Sized is drawn with a neutral colour of 255.
    // Without a copy, the branch below scales the source texture and tints it while drawing.
    SDL_Texture* drawn = m_Textures.Sized(texture, border, width, height, m_View.scale, tint);
    int sourceWidth = width;
    int sourceHeight = height;
    Uint8 r = 255, g = 255, b = 255;
    if (drawn) {
        // Making a copy may have switched the target for a moment.
        ApplyClip();
    } else {
        drawn = texture.texture;
        sourceWidth = texture.width;
        sourceHeight = texture.height;
        r = Channel(color.r);
        g = Channel(color.g);
        b = Channel(color.b);
    }
    // The fill amount cuts the picture from the left.
    const SDL_Rect source{0, 0, std::max(1, static_cast<int>(std::lround(sourceWidth * fill))), sourceHeight};
    // Source and target shrink by the same fraction, so the picture is cut and not squeezed: width
    // 200 at fill 0.25 draws 50 pixels. At least one column remains for a tiny fill.
    const SDL_Rect target{left, top, std::max(1, static_cast<int>(std::lround(width * fill))), height};
    // Colour, alpha and blend mode stay on a texture between draws, and cached ones are shared, so
    // they are set each time.
    SDL_SetTextureColorMod(drawn, r, g, b);
    SDL_SetTextureAlphaMod(drawn, Channel(color.a));
    // A picture without see-through pixels is copied, not blended.
    SDL_SetTextureBlendMode(drawn,
                            texture.opaque && color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(m_Renderer, drawn, &source, &target);
    } else {
        SDL_RenderCopyEx(m_Renderer, drawn, &source, &target, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlCanvas::DrawSprite(const Rect& rect, const std::string& sprite, Color color, float fill) {
    DrawNamedSprite(sprite, rect, color, fill);
}

// Both DrawSprite and sprite quads come through here; unlike pictures and files, a named sprite
// brings its slice border along.
void SdlCanvas::DrawNamedSprite(const std::string& sprite, const Rect& rect, Color color, float fill) {
    const CachedTexture& texture = m_Textures.Sprite(sprite, m_View.scale);
    DrawTexture(texture, m_Textures.Slice(sprite), rect, color, fill);
}

void SdlCanvas::FillRect(const Rect& rect, Color color) {
    const PixelRect p = ToPixels(rect);
    SDL_SetRenderDrawBlendMode(m_Renderer, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_Renderer, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    // Drawn at fractional positions, without the whole-pixel rounding that textures get.
    const SDL_FRect target{p.x, p.y, p.w, p.h};
    SDL_RenderFillRectF(m_Renderer, &target);
}

void SdlCanvas::DrawText(const Rect& rect, const std::vector<TextRun>& runs, int fontSize, TextAlign align,
                         float alpha, float wrapWidth, float nodeScale) {
    if (runs.empty() || alpha <= 0.0f) return;
    // Packs the arguments into a command so that direct calls and command lists share one drawing
    // path. Of the colour only alpha is set, the one part DrawTextCommand reads.
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.rect = rect;
    command.runs = runs;
    command.fontSize = fontSize;
    command.align = align;
    command.wrapWidth = wrapWidth;
    command.scale = nodeScale;
    command.color.a = alpha;
    DrawTextCommand(command);
}

void SdlCanvas::DrawTextCommand(const DrawCommand& command) {
    if (command.runs.empty() || command.color.a <= 0.0f) return;
    const TextTexture& text = TextFor(command);
    // Counted before the texture check, so text that yields no texture is included.
    ++m_TextsDrawn;
    if (!text.texture) return;
    const PixelBox box = TextBox(command.rect, command.align, text.width, text.height);
    const SDL_FRect target{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                           static_cast<float>(box.h)};
    SDL_SetTextureAlphaMod(text.texture, Channel(command.color.a));
    SDL_RenderCopyF(m_Renderer, text.texture, nullptr, &target);
}

}  // namespace engine
