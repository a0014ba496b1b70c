/*
 * Builds a random outfit from the current one, a lock flag and a candidate list per slot, and a
 * seed, changing nothing outside its own result. Hair comes first, then the choice between dress
 * and separates, then socks, shoes and accessories. These steps share one generator, so adding,
 * removing or reordering a draw changes the looks that existing seeds give.
 */
#include "client/dressroom/RandomLook.h"

#include <algorithm>
#include <random>

namespace stylist {
namespace {

using Rules = RandomLookRules;

// Picks by the generator's raw output so that a seed gives the same look
// with every standard library (the distributions are not portable).
class Picker {
  public:
    explicit Picker(std::uint32_t seed) : m_Engine(seed) {}
    // 0 .. count-1; count > 0.
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(m_Engine() % count); }
    bool Coin() { return (m_Engine() & 1u) != 0; }

  private:
    std::mt19937 m_Engine;
};

// Compares with kEmpty, not with the slot's default, so a default that is a real item counts as
// worn.
bool Worn(const std::vector<int>& outfit, int slot) {
    return outfit[static_cast<std::size_t>(slot)] != DeckInfo::kEmpty;
}

}  // namespace

bool RandomLookRules::IsAccessory(int slot) {
    return std::find(kAccessories.begin(), kAccessories.end(), slot) != kAccessories.end();
}

// Has to match the slots MakeRandomLook writes; slot 6, for instance, is in neither and keeps its
// item.
bool RandomLookRules::IsDecided(int slot) {
    return slot == kHair || slot == kTop || slot == kBottom || slot == kDress || slot == kSocks ||
           slot == kShoes || IsAccessory(slot);
}

std::vector<int> MakeRandomLook(const RandomLookInput& input, std::uint32_t seed) {
    std::vector<int> look = input.current;
    // Brings the outfit to exactly 20 slots so the indexing below stays in range: 17 entries gain
    // the defaults of slots 17, 18 and 19.
    for (std::size_t i = look.size(); i < static_cast<std::size_t>(DeckInfo::kSlotCount); ++i)
        look.push_back(DeckInfo::DefaultFor(static_cast<int>(i)));
    look.resize(DeckInfo::kSlotCount);

    Picker pick(seed);
    auto locked = [&](int slot) { return input.locked[static_cast<std::size_t>(slot)]; };
    auto choices = [&](int slot) -> const std::vector<int>& {
        return input.candidates[static_cast<std::size_t>(slot)];
    };
    // An unlocked slot takes one of its candidates, or stays empty without any.
    auto dress = [&](int slot) {
        if (locked(slot)) return;
        const std::vector<int>& from = choices(slot);
        // An empty list draws no number, so a change of candidates can also shift the later picks.
        look[static_cast<std::size_t>(slot)] =
            from.empty() ? DeckInfo::DefaultFor(slot) : from[pick.Below(from.size())];
    };
    auto clear = [&](int slot) {
        if (!locked(slot)) look[static_cast<std::size_t>(slot)] = DeckInfo::DefaultFor(slot);
    };

    dress(Rules::kHair);

    // A dress, or separates. A worn locked piece decides; otherwise the coin,
    // among the ways there is something to wear for.
    const bool dressKept = locked(Rules::kDress) && Worn(look, Rules::kDress);
    const bool separatesKept = (locked(Rules::kTop) && Worn(look, Rules::kTop)) ||
                               (locked(Rules::kBottom) && Worn(look, Rules::kBottom));
    // A dress slot locked while empty offers no way to wear a dress, so the choice falls to
    // separates.
    const bool canDress = dressKept || (!locked(Rules::kDress) && !choices(Rules::kDress).empty());
    const bool canSeparates = separatesKept || (!locked(Rules::kTop) && !choices(Rules::kTop).empty()) ||
                              (!locked(Rules::kBottom) && !choices(Rules::kBottom).empty());
    bool wearDress = false;
    if (dressKept) {
        wearDress = true;
    } else if (separatesKept) {
        wearDress = false;
    } else if (canDress && canSeparates) {
        // The coin is drawn only when both ways are open; with dresses as the only candidates the
        // next branch picks the dress without a draw.
        wearDress = pick.Coin();
    } else {
        wearDress = canDress;
    }
    if (wearDress) {
        dress(Rules::kDress);
        clear(Rules::kTop);
        clear(Rules::kBottom);
    } else {
        clear(Rules::kDress);
        dress(Rules::kTop);
        dress(Rules::kBottom);
    }

    dress(Rules::kSocks);
    dress(Rules::kShoes);

    // Up to three accessories in all, the locked ones counted first.
    int keptAccessories = 0;
    std::vector<int> open;
    for (int slot : Rules::kAccessories) {
        if (locked(slot)) {
            keptAccessories += Worn(look, slot) ? 1 : 0;
        } else {
            look[static_cast<std::size_t>(slot)] = DeckInfo::DefaultFor(slot);
            if (!choices(slot).empty()) open.push_back(slot);
        }
    }
    // With two locked accessories worn, room is 1 and Below(2) gives 0 or 1 more; with four, room
    // is held at 0 and Below(1) gives 0.
    const int room = std::max(0, Rules::kMaxAccessories - keptAccessories);
    const std::size_t wanted = std::min(open.size(), pick.Below(static_cast<std::size_t>(room) + 1));
    for (std::size_t n = 0; n < wanted; ++n) {
        const std::size_t at = pick.Below(open.size());
        const int slot = open[at];
        // Removing the slot keeps it from being picked twice. Slots in this list have candidates,
        // so the draw below gets a count above zero.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
        const std::vector<int>& from = choices(slot);
        look[static_cast<std::size_t>(slot)] = from[pick.Below(from.size())];
    }
    return look;
}

}  // namespace stylist
