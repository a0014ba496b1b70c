#pragma once
// A coherent random outfit: hair; a dress, or a top with a bottom (never a
// dress together with a top or a bottom); socks and shoes; up to three
// accessories. Locked slots keep what they hold, and the other slots (make-up,
// outerwear, wings, background, effects, pets) are not touched. The same
// seed and input always give the same look.

#include <array>
#include <cstdint>
#include <vector>

#include "client/dressroom/DeckInfo.h"

namespace stylist {

struct RandomLookRules {
    // Costume slots by role (the category table's m_Index values).
    static constexpr int kHair = 2;
    static constexpr int kTop = 3;
    static constexpr int kBottom = 4;
    static constexpr int kDress = 5;
    static constexpr int kSocks = 7;
    static constexpr int kShoes = 8;
    static constexpr std::array<int, 7> kAccessories{9, 10, 11, 12, 13, 14, 15};
    static constexpr int kMaxAccessories = 3;

    static bool IsAccessory(int slot);
    // The slots a random look decides.
    static bool IsDecided(int slot);
};

struct RandomLookInput {
    // The outfit now (20 slots).
    std::vector<int> current;
    std::array<bool, DeckInfo::kSlotCount> locked{};
    // The items each slot may take, in table order.
    std::array<std::vector<int>, DeckInfo::kSlotCount> candidates;
};

// The new outfit (20 slots).
std::vector<int> MakeRandomLook(const RandomLookInput& input, std::uint32_t seed);

}  // namespace stylist
