#pragma once
// Draws the heroine in an outfit onto a 640 x 960 surface, straight from the shipped
// tables and assets, without the engine.

#include <SDL.h>

#include <string>
#include <vector>

#include "tables/GameTableManager.h"

namespace stylist::tools {

class OutfitComposer {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 960;
    static constexpr int kBackgroundSlot = 17;

    OutfitComposer(std::string sourceRoot, const GameTableManager& tables);

    // The default outfit: body, default background, nothing else.
    static std::vector<int> DefaultOutfit();
    // Puts each item in the slot of its category; unknown items are skipped.
    std::vector<int> OutfitOf(const std::vector<int>& items) const;

    // A new surface with the outfit drawn; null only when SDL cannot make a surface.
    SDL_Surface* Compose(const std::vector<int>& outfit) const;

    // Loads a sprite by name (svg first, then png); null when it is missing.
    SDL_Surface* LoadSprite(const std::string& name) const;
    std::string PartsDir() const { return m_Root + "/assets/parts/"; }

  private:
    void DrawPart(SDL_Surface* target, const std::string& resource,
                  std::vector<std::pair<int, SDL_Surface*>>& out, std::vector<SDL_Rect>& where) const;

    std::string m_Root;
    const GameTableManager& m_Tables;
};

}  // namespace stylist::tools
