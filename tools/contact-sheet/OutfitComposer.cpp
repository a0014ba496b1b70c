/*
 * Turns item indexes into a finished picture. OutfitOf sorts items into twenty slots; Compose
 * walks the slots, paints the background straight onto the canvas, gathers the layers of the other
 * items through DrawPart and blits them in layer order. Pictures and their rectangles travel in
 * two parallel lists that must stay the same length. Missing or unreadable files are logged and
 * left out, so one bad asset doesn't cost the whole picture.
 */
#include "tools/contact-sheet/OutfitComposer.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "tools/contact-sheet/PartFile.h"

namespace stylist::tools {

// Only a reference to the tables is kept, so they must outlive the composer.
OutfitComposer::OutfitComposer(std::string sourceRoot, const GameTableManager& tables)
    : m_Root(std::move(sourceRoot)), m_Tables(tables) {}

std::vector<int> OutfitComposer::DefaultOutfit() {
    std::vector<int> outfit(20, -1);
    outfit[0] = 0;
    outfit[kBackgroundSlot] = 853;
    return outfit;
}

std::vector<int> OutfitComposer::OutfitOf(const std::vector<int>& items) const {
    std::vector<int> outfit = DefaultOutfit();
    for (int index : items) {
        const ItemTable* item = m_Tables.Find_ITM_Table(index);
        if (!item) continue;
        const CategoryTable* cat = m_Tables.Find_CAT_Table(item->Category);
        if (!cat || cat->m_Index < 0 || cat->m_Index >= 20) continue;
        // A later item of the same slot replaces the earlier one, and also the default body or
        // background.
        outfit[static_cast<size_t>(cat->m_Index)] = index;
    }
    return outfit;
}

SDL_Surface* OutfitComposer::LoadSprite(const std::string& name) const {
    for (const char* ext : {".svg", ".png"}) {
        const std::string path = m_Root + "/assets/sprites/" + name + ext;
        // Opening the file first tells a missing sprite from a broken one: an svg that exists but
        // can't be read returns null with a warning, and the png is not tried.
        std::ifstream probe(path);
        if (!probe) continue;
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) base::LogWarning("contact sheet: cannot read ", path, ": ", IMG_GetError());
        return s;
    }
    base::LogDebug("contact sheet: no sprite ", name);
    return nullptr;
}

// Loads the part's pictures without blitting them, since the order is known only once all slots
// are gathered. The surfaces added to out belong to the caller.
void OutfitComposer::DrawPart(SDL_Surface*, const std::string& resource,
                              std::vector<std::pair<int, SDL_Surface*>>& out,
                              std::vector<SDL_Rect>& where) const {
    std::ifstream in(PartsDir() + resource + ".json", std::ios::binary);
    if (!in) {
        base::LogDebug("contact sheet: no part ", resource);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto part = PartFile::Parse(text.str(), error);
    if (!part) {
        base::LogWarning("contact sheet: part ", resource, ": ", error);
        return;
    }
    std::vector<PartLayer> drawn = part->layers;
    // An effect's particles show where they rest.
    if (part->effect)
        drawn.insert(drawn.end(), part->effect->particles.begin(), part->effect->particles.end());
    for (const PartLayer& layer : drawn) {
        SDL_Surface* img = IMG_Load((PartsDir() + layer.image).c_str());
        if (!img) {
            base::LogWarning("contact sheet: cannot read ", layer.image, ": ", IMG_GetError());
            // Skips both lists, so that equal indexes still mean the same layer.
            continue;
        }
        out.emplace_back(layer.order, img);
        where.push_back(SDL_Rect{layer.x, layer.y, layer.width, layer.height});
    }
}

SDL_Surface* OutfitComposer::Compose(const std::vector<int>& outfit) const {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 250, 245, 255));
    std::vector<std::pair<int, SDL_Surface*>> layers;
    std::vector<SDL_Rect> where;
    for (size_t slot = 0; slot < outfit.size() && slot < 20; ++slot) {
        const ItemTable* item = outfit[slot] < 0 ? nullptr : m_Tables.Find_ITM_Table(outfit[slot]);
        if (!item) continue;
        // Slot 17 comes after most others, but painting it at once puts it beneath every layer, as
        // those are blitted after the loop.
        if (slot == kBackgroundSlot) {
            if (SDL_Surface* bg = LoadSprite(item->ResourceFileName)) {
                SDL_BlitScaled(bg, nullptr, canvas, nullptr);
                SDL_FreeSurface(bg);
            }
            continue;
        }
        DrawPart(canvas, item->ResourceFileName, layers, where);
    }
    // Draw in layer order; equal orders keep slot order, as the display does.
    std::vector<size_t> idx(layers.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Sorting indexes leaves both lists untouched and matched: orders 5, 2, 5 give 1, 0, 2.
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return layers[a].first < layers[b].first; });
    for (size_t i : idx) {
        // A copy, because SDL_BlitScaled takes a rectangle it may change.
        SDL_Rect dst = where[i];
        SDL_BlitScaled(layers[i].second, nullptr, canvas, &dst);
    }
    // Layer surfaces are freed here; the canvas passes to the caller, who must free it.
    for (auto& l : layers) SDL_FreeSurface(l.second);
    return canvas;
}

}  // namespace stylist::tools
