// contact_sheet OUT.png          the heroine in five shipped looks, side by side
// contact_sheet --icons OUT.png  every item icon in table order
// Renders with SDL surfaces only, so it runs without a display.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tables/GameTableManager.h"
#include "tables/TextReader.h"
#include "tools/contact-sheet/OutfitComposer.h"

using stylist::GameTableManager;
using stylist::tools::OutfitComposer;

namespace {

// A non-empty environment variable wins over the path built in through the macro of the same name.
std::string SourceRoot() {
    const char* env = std::getenv("STYLIST_SOURCE_ROOT");
    return env && *env ? env : STYLIST_SOURCE_ROOT;
}

// Draws the first five non-null presets in table order, each at half size, and fills any shortfall
// with the default outfit. The caller owns the returned surface, which is null if it can't be
// created.
SDL_Surface* LookSheet(const OutfitComposer& composer, const GameTableManager& tables) {
    std::vector<std::vector<int>> looks;
    for (const auto& preset : tables.m_PRS) {
        if (preset && looks.size() < 5) looks.push_back(composer.OutfitOf(preset->PreviewItmIndexes));
    }
    while (looks.size() < 5) looks.push_back(OutfitComposer::DefaultOutfit());
    const int w = OutfitComposer::kWidth / 2, h = OutfitComposer::kHeight / 2;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w * 5, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return nullptr;
    for (size_t i = 0; i < looks.size(); ++i) {
        SDL_Surface* look = composer.Compose(looks[i]);
        // A look that can't be composed leaves its slot blank, and the others keep their places.
        if (!look) continue;
        SDL_Rect dst{static_cast<int>(i) * w, 0, w, h};
        SDL_SoftStretchLinear(look, nullptr, sheet, &dst);
        SDL_FreeSurface(look);
    }
    return sheet;
}

SDL_Surface* IconSheet(const OutfitComposer& composer, const GameTableManager& tables) {
    constexpr int kCell = 72, kPerRow = 20;
    // Rounds up, so 41 entries give (41 + 19) / 20 = 3 rows. Null entries count here but take no
    // cell below, so the sheet can have spare room but not too little.
    const int rows = (static_cast<int>(tables.m_ITM.size()) + kPerRow - 1) / kPerRow;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, kCell * kPerRow, kCell * rows, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return nullptr;
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 255));
    int n = 0;
    for (const auto& item : tables.m_ITM) {
        if (!item) continue;
        if (SDL_Surface* icon = composer.LoadSprite(item->IconFileName)) {
            // Leaves a 4 pixel margin around a 64 pixel icon. For n = 23 the cell is column 3, row
            // 1, so the icon starts at x = 220, y = 76.
            SDL_Rect dst{(n % kPerRow) * kCell + 4, (n / kPerRow) * kCell + 4, kCell - 8, kCell - 8};
            // SDL's linear stretch needs 32-bit surfaces of matching format, so the icon is
            // converted to the sheet's format first.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
            if (rgba) {
                SDL_SoftStretchLinear(rgba, nullptr, sheet, &dst);
                SDL_FreeSurface(rgba);
            }
            SDL_FreeSurface(icon);
        }
        // Counts an item even when its icon failed to load, so the gap shows where it belongs.
        ++n;
    }
    return sheet;
}

}  // namespace

// Exits with 2 for wrong usage, 1 for a failure and 0 once the PNG is written.
int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: contact_sheet [--icons] OUT.png\n");
        return 2;
    }
    const std::string out = argv[argc - 1];
    // With no flags SDL_Init starts no video subsystem, so no display is needed. IMG_Init returns
    // a mask of the formats it loaded, so zero means no PNG support.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "contact_sheet: SDL: %s\n", SDL_GetError());
        return 1;
    }
    const std::string root = SourceRoot();
    GameTableManager tables(stylist::FolderTextReader(root + "/client"));
    tables.LoadGameTable();
    // An empty item table is taken as a wrong root folder, and the message names the path to
    // check.
    if (tables.m_ITM.empty()) {
        std::fprintf(stderr, "contact_sheet: no item table under %s/client/GameTable\n", root.c_str());
        return 1;
    }
    OutfitComposer composer(root, tables);
    SDL_Surface* sheet = icons ? IconSheet(composer, tables) : LookSheet(composer, tables);
    int rc = 1;
    if (sheet && IMG_SavePNG(sheet, out.c_str()) == 0) {
        rc = 0;
    } else {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    }
    // SDL_FreeSurface ignores null, so this also serves when no sheet was made.
    SDL_FreeSurface(sheet);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
