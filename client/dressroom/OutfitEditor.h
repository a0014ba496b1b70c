#pragma once
// What the heroine wears, in one place: the current outfit, the dressing
// room's current category and sub-category, the entry last pressed per
// costume slot, the ownership check before a try-on, the locks the random
// look keeps, and the undo history. The dressing room, the preset preview
// and the town store change the outfit only through this class, and every
// list and figure that shows it follows the change notification.
//
// Items the player does not own may be worn as a preview (a random look with
// every item, a preset, an outfit code). What leaves the device (a saved
// costume, a contest entry, the town's position reports) and the local state
// file carry only owned items: see OwnedOutfit().

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace stylist {

class CategoryTable;
class ItemListSlot;
class ItemTable;
class SubCategoryTable;

// One change of the outfit (or of what decides how it shows), as the
// editor's listeners receive it.
struct OutfitChange {
    enum class Kind {
        TryOn,    // an item put on from a list
        TakeOff,  // a slot emptied (the take-off button, or the worn item pressed again)
        Load,     // a saved costume, or the local state at opening
        Reset,    // back to the default outfit
        Preset,   // a whole preset look
        Code,     // an outfit code
        Random,   // a random look
        Undo,
        Redo,
        Ownership,  // items became owned: prices and marks change, the outfit does not
        Locks,      // a slot was locked or unlocked
    };
    Kind kind = Kind::TryOn;
    // The slots before and after (20 entries each); equal for Ownership and Locks.
    std::vector<int> before;
    std::vector<int> after;

    bool OutfitChanged() const { return before != after; }
    // Loads and resets rebuild a figure from nothing; the others change it in place.
    bool Rebuild() const { return kind == Kind::Load || kind == Kind::Reset; }
};

class OutfitEditor : public engine::Component {
    ENGINE_COMPONENT(OutfitEditor)
  public:
    static constexpr int kUndoDepth = 50;
    static constexpr const char* kCostumeStateFile = "CurCostumeState";

    // Player texts by code (the ownership check).
    static constexpr int kTextNoJewel = 108;
    static constexpr int kTextBuyAsk = 109;
    static constexpr int kTextEventItem = 121;
    static constexpr int kTextAlbaItem = 122;
    static constexpr int kTextBuyAdsAsk = 127;

    enum class Press { Worn, TakenOff, Refused, NoSlot };

    // Read freely; changed only through the operations below.
    DeckInfo m_CurDeckInfo = DeckInfo::Default();
    CategoryTable* m_pCurCAT = nullptr;
    SubCategoryTable* m_pCurSCA = nullptr;
    // Per costume slot, the item entry pressed last (cleared by a take-off).
    std::array<ItemListSlot*, DeckInfo::kSlotCount> m_LastClickItemSlot{};
    // The item of the last purchase or video question; the buy request names it.
    ItemTable* m_pBuyItemTable = nullptr;
    // Slots the random look keeps.
    std::array<bool, DeckInfo::kSlotCount> m_Locked{};
    // The next random look's seed; each look moves it on. Set it to repeat a look.
    std::uint32_t m_NextRandomSeed = std::random_device{}();

    // --- Categories of the dressing room's lists.
    void SetCategory(CategoryTable* cat);
    void SetSubCategory(SubCategoryTable* sca) { m_pCurSCA = sca; }
    // The costume slot the current category edits, or -1.
    int CurSlot() const;
    // The costume slot an item is worn in: the m_Index of the category that
    // lists it (m_CategoryIndex equal to its Category), or -1.
    static int SlotOf(const ItemTable& item);

    // --- Wearing.
    // A press on an item entry for costume slot `slot` (null item: the
    // take-off button): the ownership check, then the try-on rule (what is
    // worn comes off) or the take-off; saves the local state. `entry`, when
    // given, becomes the slot's last pressed entry.
    Press PressItem(ItemTable* item, int slot, ItemListSlot* entry = nullptr);
    // Loads `given` over the outfit (-1 takes the slot default, slots past
    // its end keep theirs). Kind Load leaves the local state alone; Preset,
    // Code and Random save it. Unowned items are worn as previews.
    void Load(const std::vector<int>& given, OutfitChange::Kind kind = OutfitChange::Kind::Load);
    // The default outfit; the local state is left alone.
    void Reset();
    // Opening the room: the defaults, then the local state if there is one.
    // Not a step of the undo history.
    void LoadLocalState();
    void SaveLocalState();

    // --- Undo and redo of what is worn (never of a purchase).
    bool CanUndo() const { return !m_Undo.empty(); }
    bool CanRedo() const { return !m_Redo.empty(); }
    bool Undo();
    bool Redo();
    std::size_t UndoSteps() const { return m_Undo.size(); }

    // --- Locks and the random look.
    bool IsLocked(int slot) const;
    void SetLocked(int slot, bool locked);
    // A coherent random look over the unlocked slots, from owned items only
    // or (anyItem) from every shown item as a preview. False when nothing
    // changed (every slot locked, or nothing to pick from).
    bool RandomLook(bool anyItem);
    bool RandomLook(bool anyItem, std::uint32_t seed);

    // --- Ownership.
    // The ownership check of a try-on: true when the item may be worn now;
    // otherwise its message or confirmation is queued.
    bool CheckBuyState(ItemTable& item);
    // Items became owned (a purchase, a video unlock, a job or mail reward):
    // every list refreshes its prices and marks.
    void OwnershipChanged();
    static bool IsOwned(int itemIndex);
    // Worn in its own slot right now.
    bool IsWorn(const ItemTable& item) const;
    // The slot holds an item the player does not own.
    bool IsPreview(int slot) const;
    int PreviewCount() const;
    // The outfit with every previewed item replaced by its slot's default.
    DeckInfo OwnedOutfit() const;
    std::string GetOwnedDeckString() const { return OwnedOutfit().GetCostumeString(); }

    // --- Notifications, after every change (outfit, ownership, locks).
    using Listener = std::function<void(const OutfitChange&)>;
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    void OnDestroy() override;

  private:
    // Applies `after` as a change of `kind`: history, local state, listeners.
    void Apply(std::vector<int> after, OutfitChange::Kind kind, bool save, bool record);
    void Notify(const OutfitChange& change);
    // One step of the history: the outfit becomes the last of `from`, and
    // what was worn goes onto `to`.
    bool Walk(std::vector<std::vector<int>>& from, std::vector<std::vector<int>>& to,
              OutfitChange::Kind kind);

    std::vector<std::vector<int>> m_Undo;
    std::vector<std::vector<int>> m_Redo;
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextListenerId = 1;
};

}  // namespace stylist
