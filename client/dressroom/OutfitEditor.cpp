/*
 * Keeps the outfit the heroine wears, with its undo and redo lists, slot locks and listeners. A
 * press on an item, a loaded look, a reset, a random look and an undo or redo each build a full
 * list of slots and hand it to Apply, which records, stores, saves and then tells the listeners.
 * Lock and ownership changes go straight to Notify with an outfit that is the same before and
 * after. Items the player does not own can be worn as previews, and OwnedOutfit gives the look
 * without them.
 */
#include "client/dressroom/OutfitEditor.h"

#include <optional>
#include <random>
#include <string_view>

#include "base/Log.h"
#include "client/app/FileIO.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/RandomLook.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

bool ValidSlot(int slot) {
    return slot >= 0 && slot < DeckInfo::kSlotCount;
}

// Gives a list of exactly kSlotCount entries from a copy, so that outfits can be compared and
// indexed by slot. The deck passed in is not changed.
std::vector<int> Padded(const DeckInfo& deck) {
    DeckInfo copy = deck;
    copy.EnsureSlots();
    copy.m_CostumeIndex.resize(DeckInfo::kSlotCount);
    return copy.m_CostumeIndex;
}

}  // namespace

// The sub-category belonged to the category before, so it is cleared on every call, even when the
// same category is set again.
void OutfitEditor::SetCategory(CategoryTable* cat) {
    m_pCurCAT = cat;
    m_pCurSCA = nullptr;
}

int OutfitEditor::CurSlot() const {
    if (m_pCurCAT == nullptr) return -1;
    return ValidSlot(m_pCurCAT->m_Index) ? m_pCurCAT->m_Index : -1;
}

// The item's category is matched against m_CategoryIndex, but the slot is the m_Index of the row
// found; the two numbers need not be equal. The first match decides. The result is -1 without
// tables, without a match or when the index is no valid slot.
int OutfitEditor::SlotOf(const ItemTable& item) {
    const GameTableManager* tables = Main::m_GameTableManager;
    if (tables == nullptr) return -1;
    for (const auto& cat : tables->m_CAT)
        if (cat != nullptr && cat->m_CategoryIndex == item.Category)
            return ValidSlot(cat->m_Index) ? cat->m_Index : -1;
    return -1;
}

// A null item takes off what is in `slot`. The buy check comes before the slot check, so an item
// still to be bought is refused with its message even when it has no valid slot.
OutfitEditor::Press OutfitEditor::PressItem(ItemTable* item, int slot, ItemListSlot* entry) {
    if (item != nullptr && !CheckBuyState(*item)) return Press::Refused;
    if (!ValidSlot(slot)) {
        base::LogDebug("outfit: no costume slot to dress");
        return Press::NoSlot;
    }
    DeckInfo next = m_CurDeckInfo;
    if (item != nullptr) {
        next.TryOn(slot, item->index);
    } else {
        next.TakeOff(slot);
    }
    // Whether the item ended up worn is read from the deck after TryOn and not assumed. It decides
    // both the kind told to the listeners and the answer to the caller.
    const bool worn = item != nullptr && next.m_CostumeIndex[static_cast<std::size_t>(slot)] == item->index;
    m_LastClickItemSlot[static_cast<std::size_t>(slot)] = item != nullptr ? entry : nullptr;
    Apply(Padded(next), worn ? OutfitChange::Kind::TryOn : OutfitChange::Kind::TakeOff, /*save=*/true,
          /*record=*/true);
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kEquipSound);
    return worn ? Press::Worn : Press::TakenOff;
}

// The new outfit is built on a copy, so Apply still finds the old one in m_CurDeckInfo for the
// undo step. Kind Load is the one kind that does not write the state file here.
void OutfitEditor::Load(const std::vector<int>& given, OutfitChange::Kind kind) {
    DeckInfo next = m_CurDeckInfo;
    next.SetChar(given);
    Apply(Padded(next), kind, /*save=*/kind != OutfitChange::Kind::Load, /*record=*/true);
}

// A reset can be undone but is not saved, so the state file keeps its outfit until a later change
// is saved.
void OutfitEditor::Reset() {
    Apply(DeckInfo::Default().m_CostumeIndex, OutfitChange::Kind::Reset, /*save=*/false, /*record=*/true);
}

// Starts from the defaults and replaces them only when the file's first line parses. The result is
// neither saved nor recorded, so this first outfit adds no undo step.
void OutfitEditor::LoadLocalState() {
    std::vector<int> outfit = DeckInfo::Default().m_CostumeIndex;
    if (Main::m_FileIO != nullptr) {
        const std::optional<std::string> text = Main::m_FileIO->readStringFromFile(kCostumeStateFile);
        if (text && !text->empty()) {
            // Only the first line counts. Without a line break, find gives npos and substr takes
            // the whole text.
            const std::string_view line = std::string_view(*text).substr(0, text->find('\n'));
            // A damaged line (a piece that is not an integer) is ignored: the
            // defaults hold and the next try-on writes a sound one.
            if (const std::optional<std::vector<int>> slots = DeckInfo::ParseStateLine(line)) {
                DeckInfo deck = DeckInfo::Default();
                deck.SetChar(*slots);
                outfit = deck.m_CostumeIndex;
            } else if (!line.empty()) {
                base::LogWarning("outfit: '", kCostumeStateFile, "' is damaged; keeping the defaults");
            }
        }
    }
    Apply(std::move(outfit), OutfitChange::Kind::Load, /*save=*/false, /*record=*/false);
}

void OutfitEditor::SaveLocalState() {
    if (Main::m_FileIO == nullptr) {
        base::LogWarning("outfit: no local file storage; the outfit is not kept");
        return;
    }
    // Previews are not kept: the next opening shows what the player owns.
    Main::m_FileIO->writeStringToFile(GetOwnedDeckString(), kCostumeStateFile);
}

bool OutfitEditor::Undo() {
    return Walk(m_Undo, m_Redo, OutfitChange::Kind::Undo);
}

bool OutfitEditor::Redo() {
    return Walk(m_Redo, m_Undo, OutfitChange::Kind::Redo);
}

// Undo and Redo share this with the two lists swapped: the newest outfit of `from` is put on and
// the one worn now goes to `to`. With A and B in the undo list and C worn, an undo puts on B,
// leaves A and adds C to the redo list.
bool OutfitEditor::Walk(std::vector<std::vector<int>>& from, std::vector<std::vector<int>>& to,
                        OutfitChange::Kind kind) {
    if (from.empty()) return false;
    std::vector<int> target = std::move(from.back());
    from.pop_back();
    to.push_back(Padded(m_CurDeckInfo));
    // Recording here would put the outfit just left back on the undo list and clear the redo list,
    // so redo could never work.
    Apply(std::move(target), kind, /*save=*/true, /*record=*/false);
    return true;
}

bool OutfitEditor::IsLocked(int slot) const {
    return ValidSlot(slot) && m_Locked[static_cast<std::size_t>(slot)];
}

void OutfitEditor::SetLocked(int slot, bool locked) {
    // Setting a lock to the state it already has tells no listener.
    if (!ValidSlot(slot) || m_Locked[static_cast<std::size_t>(slot)] == locked) return;
    m_Locked[static_cast<std::size_t>(slot)] = locked;
    OutfitChange change;
    change.kind = OutfitChange::Kind::Locks;
    // Before and after are the same outfit; listeners learn from the kind that only the locks
    // differ.
    change.before = change.after = Padded(m_CurDeckInfo);
    Notify(change);
}

bool OutfitEditor::RandomLook(bool anyItem) {
    // The stored seed is used first and then advanced in unsigned arithmetic, which wraps on
    // overflow. The step is fixed: a seed of 0 is followed by 1013904223. The seed moves on even
    // when the look turns out unchanged.
    const std::uint32_t seed = m_NextRandomSeed;
    // The seeds of a session follow one another; a test sets the first.
    m_NextRandomSeed = m_NextRandomSeed * 1664525u + 1013904223u;
    return RandomLook(anyItem, seed);
}

// Gathers the candidates of each slot from the items that are shown, only owned ones unless
// `anyItem` is set, and leaves the choice to MakeRandomLook. The same seed with the same input is
// meant to be repeatable, so the seed is a parameter.
bool OutfitEditor::RandomLook(bool anyItem, std::uint32_t seed) {
    RandomLookInput input;
    input.current = Padded(m_CurDeckInfo);
    input.locked = m_Locked;
    if (const GameTableManager* tables = Main::m_GameTableManager) {
        for (const auto& item : tables->m_ITM) {
            if (item == nullptr || item->m_isShow == 0) continue;
            if (!anyItem && item->m_isBuy == 0) continue;
            const int slot = SlotOf(*item);
            // SlotOf can give -1, and the slot becomes an index on the next line, so this test has
            // to come first.
            if (!RandomLookRules::IsDecided(slot)) continue;
            input.candidates[static_cast<std::size_t>(slot)].push_back(item->index);
        }
    }
    std::vector<int> look = MakeRandomLook(input, seed);
    // An unchanged look is not applied, which spares a save and a notice, and the caller learns of
    // it by the false.
    if (look == input.current) return false;
    Apply(std::move(look), OutfitChange::Kind::Random, /*save=*/true, /*record=*/true);
    return true;
}

// Tells whether a press may put the item on now. True does not mean owned: an item not owned whose
// buy type is none of the four cases passes as well, and then counts as a preview unless it is its
// slot's default. The other cases queue a message and refuse the press.
bool OutfitEditor::CheckBuyState(ItemTable& item) {
    if (item.m_isBuy != 0) return true;
    switch (item.m_BuyType) {
        case ItemListSlot::kBuyEvent:
            QueueMessage(GameMessageType::NorMessage, GameText(kTextEventItem));
            return false;
        case ItemListSlot::kBuyJob:
            QueueMessage(GameMessageType::NorMessage, GameText(kTextAlbaItem));
            return false;
        case ItemListSlot::kBuyJewel: {
            const std::int64_t jewels = Main::m_UserData != nullptr ? Main::m_UserData->m_HaveJewel : 0;
            // Having exactly the price is enough: at price 30, 30 jewels lead to the question and
            // 29 to the refusal. Without user data the player counts as having 0.
            if (jewels < static_cast<std::int64_t>(item.m_isPrice)) {
                QueueMessage(GameMessageType::NorMessage, GameText(kTextNoJewel));
                return false;
            }
            // Nothing is paid or put on here. The item is remembered, the question is queued and
            // the press is still refused.
            m_pBuyItemTable = &item;
            QueueMessage(GameMessageType::BuyItem, engine::Format(GameText(kTextBuyAsk), item.m_isPrice),
                         item.index);
            return false;
        }
        case ItemListSlot::kBuyVideo:
            m_pBuyItemTable = &item;
            QueueMessage(GameMessageType::BuyItemAds, GameText(kTextBuyAdsAsk), item.index);
            return false;
        default:
            return true;
    }
}

// The item rows must already hold the new m_isBuy when this is called, because the redraw below
// reads it from them.
void OutfitEditor::OwnershipChanged() {
    OutfitChange change;
    change.kind = OutfitChange::Kind::Ownership;
    change.before = change.after = Padded(m_CurDeckInfo);
    Notify(change);
    // Entries outside the outfit lists show prices too (a job's reward, the
    // ranking's prize, the message box's picture): every one on show follows.
    if (engine::Scene* scene = GetScene()) {
        std::vector<ItemListSlot*> entries;
        scene->Root().GetComponentsInChildren(entries, /*includeInactive=*/false);
        for (ItemListSlot* entry : entries)
            if (!entry->m_isOutfitEntry && entry->m_pITM != nullptr) entry->UpdateSelf();
    }
}

// An item number the tables do not have counts as not owned, and so does every item while no
// tables are loaded.
bool OutfitEditor::IsOwned(int itemIndex) {
    const GameTableManager* tables = Main::m_GameTableManager;
    const ItemTable* item = tables != nullptr ? tables->Find_ITM_Table(itemIndex) : nullptr;
    return item != nullptr && item->m_isBuy != 0;
}

bool OutfitEditor::IsWorn(const ItemTable& item) const {
    const int slot = SlotOf(item);
    return ValidSlot(slot) && static_cast<std::size_t>(slot) < m_CurDeckInfo.m_CostumeIndex.size() &&
           m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(slot)] == item.index;
}

bool OutfitEditor::IsPreview(int slot) const {
    if (!ValidSlot(slot) || static_cast<std::size_t>(slot) >= m_CurDeckInfo.m_CostumeIndex.size())
        return false;
    const int value = m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(slot)];
    // The defaults (the body, the room's background) are always the player's.
    if (value == DeckInfo::kEmpty || value == DeckInfo::DefaultFor(slot)) return false;
    return !IsOwned(value);
}

int OutfitEditor::PreviewCount() const {
    int count = 0;
    for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot) count += IsPreview(slot) ? 1 : 0;
    return count;
}

// A preview gives way to its slot's default, not to the owned item worn before it. The outfit
// being worn is not touched.
DeckInfo OutfitEditor::OwnedOutfit() const {
    DeckInfo owned;
    owned.m_CostumeIndex = Padded(m_CurDeckInfo);
    for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot)
        if (IsPreview(slot))
            owned.m_CostumeIndex[static_cast<std::size_t>(slot)] = DeckInfo::DefaultFor(slot);
    return owned;
}

int OutfitEditor::Subscribe(Listener listener) {
    const int id = m_NextListenerId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id removes nothing. A listener removed during a Notify is still in the copy being
// walked, so it may be called once more.
void OutfitEditor::Unsubscribe(int id) {
    std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

// The global pointer is cleared only if it still names this editor, so one that has taken its
// place stays reachable.
void OutfitEditor::OnDestroy() {
    m_Listeners.clear();
    // Windows that outlive the editor in a teardown must not reach it.
    if (Main::m_OutfitEditor == this) Main::m_OutfitEditor = nullptr;
}

// The order matters: the old outfit is copied before it is overwritten, saving comes after the new
// one is stored because it works from the current outfit, and listeners come last so that they
// find the new state.
void OutfitEditor::Apply(std::vector<int> after, OutfitChange::Kind kind, bool save, bool record) {
    OutfitChange change;
    change.kind = kind;
    change.before = Padded(m_CurDeckInfo);
    change.after = std::move(after);
    // A change that leaves the outfit the same adds no undo step and keeps the redo list.
    if (record && change.OutfitChanged()) {
        m_Undo.push_back(change.before);
        // The oldest step is at the front and goes first once there are more than kUndoDepth. A
        // recorded change also empties the redo list, whose outfits followed from a different one.
        if (m_Undo.size() > static_cast<std::size_t>(kUndoDepth)) m_Undo.erase(m_Undo.begin());
        m_Redo.clear();
    }
    m_CurDeckInfo.m_CostumeIndex = change.after;
    if (save) SaveLocalState();
    Notify(change);
}

// If a listener changes the outfit itself, that inner change is told to everyone before the
// remaining listeners hear of the outer one. They should then read the current outfit from the
// editor, as `change` still holds the earlier step.
void OutfitEditor::Notify(const OutfitChange& change) {
    // A listener may subscribe or leave while it is told; tell a copy.
    const auto listeners = m_Listeners;
    for (const auto& [id, listener] : listeners)
        if (listener) listener(change);
}

}  // namespace stylist
