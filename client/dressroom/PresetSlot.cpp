/*
 * Shows one ready-made look as a row, with its picture and one entry per item, and turns the same
 * preset into a complete outfit when the row's button is pressed. SetData keeps the preset pointer
 * that LookOutfit and ClickWearBtn read later, so an unfilled row has nothing to wear. The outfit
 * goes to the shared editor as a Preset change.
 */
#include "client/dressroom/PresetSlot.h"

#include <algorithm>

#include "base/Log.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/PresetTable.h"

namespace stylist {

// m_ItemListSlot is left out, so the copy starts with an empty list and fills it on its first
// SetData. A new member has to be listed here too, or copies get only its default.
PresetSlot::PresetSlot(const PresetSlot& other)
    : engine::Component(other),
      m_isUse(other.m_isUse),
      m_PreviewImage(other.m_PreviewImage),
      m_pPRS(other.m_pPRS),
      m_WearLabel(other.m_WearLabel) {}

void PresetSlot::BindOps() {
    ops.On("ClickWearBtn", [this] { ClickWearBtn(); });
}

void PresetSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_PreviewImage", m_PreviewImage);
    binder.Field("m_WearLabel", m_WearLabel);
}

void PresetSlot::FindItemSlots() {
    // A filled list is kept, so the tree is searched only until entries are found.
    if (!m_ItemListSlot.empty() || !HasNode()) return;
    node().GetComponentsInChildren(m_ItemListSlot, true);
    if (m_ItemListSlot.empty())
        base::LogWarning("preset row ", node().Name(), ": its layout has no item slots");
}

void PresetSlot::SetData(PresetTable* preset) {
    m_pPRS = preset;
    FindItemSlots();
    if (m_PreviewImage != nullptr)
        m_PreviewImage->SetSpriteName(preset != nullptr ? preset->m_PreviewImageFileName : "");
    // Rows are copies of a template, so the button's label takes its text here.
    if (m_WearLabel != nullptr) {
        const std::string text = GameText(kTextWearLook);
        if (!text.empty()) m_WearLabel->SetText(text);
    }
    // A row can be filled again: without this, a look of 3 items after one of 5 would leave two
    // old entries showing.
    for (ItemListSlot* slot : m_ItemListSlot) slot->node().SetActive(false);
    if (preset == nullptr) return;
    const GameTableManager* tables = Main::m_GameTableManager;
    const std::size_t shown = std::min(preset->PreviewItmIndexes.size(), m_ItemListSlot.size());
    for (std::size_t i = 0; i < shown; ++i) {
        ItemTable* item = tables != nullptr ? tables->Find_ITM_Table(preset->PreviewItmIndexes[i]) : nullptr;
        // An unknown item leaves a gap; later items keep their positions.
        if (item == nullptr) {
            base::LogDebug("preset ", preset->index, ": no item ", preset->PreviewItmIndexes[i]);
            continue;
        }
        m_ItemListSlot[i]->m_isOutfitEntry = true;
        m_ItemListSlot[i]->SetData(item);
        m_ItemListSlot[i]->node().SetActive(true);
    }
}

std::vector<int> PresetSlot::LookOutfit() const {
    std::vector<int> outfit = DeckInfo::Default().m_CostumeIndex;
    const GameTableManager* tables = Main::m_GameTableManager;
    if (m_pPRS == nullptr || tables == nullptr) return outfit;
    for (int index : m_pPRS->PreviewItmIndexes) {
        const ItemTable* item = tables->Find_ITM_Table(index);
        const int slot = item != nullptr ? OutfitEditor::SlotOf(*item) : -1;
        // When two items share a slot, the later one in the preset wins.
        if (slot >= 0) outfit[static_cast<std::size_t>(slot)] = index;
    }
    return outfit;
}

void PresetSlot::ClickWearBtn() {
    // Without a preset LookOutfit returns the plain defaults, which would undress her.
    if (Main::m_OutfitEditor == nullptr || m_pPRS == nullptr) return;
    Main::m_OutfitEditor->Load(LookOutfit(), OutfitChange::Kind::Preset);
}

}  // namespace stylist
