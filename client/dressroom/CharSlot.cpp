/*
 * Turns an outfit's item indices into what is drawn: part nodes under this component's node, and a
 * picture for the background slot. Two parallel arrays carry the state per slot, the item last
 * applied and the node made for it, and an update compares the first with the outfit to skip slots
 * that already match. A full rebuild empties the node and both arrays, then runs the same update,
 * which finds nothing to skip.
 */
#include "client/dressroom/CharSlot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/dressroom/CharPartLibrary.h"
#include "client/dressroom/EffectPack.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

engine::App* AppOf(const engine::Component& component) {
    if (engine::App* app = component.GetApp()) return app;
    return Main::m_App;
}

}  // namespace

void CharSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_ParentPanel", m_ParentPanel);
    binder.Field("m_BgSprite", m_BgSprite);
    binder.Field("m_BgTexture", m_BgTexture);
}

// The children are cleared as a group, so the arrays are just emptied afterwards; going through
// ClearSlot would call Destroy on the same nodes again.
void CharSlot::SetCostume(const DeckInfo& pCurDeckInfo) {
    if (HasNode()) GUI_IDManager::ClearSubObj(node());
    m_CurSetItemTable.fill(nullptr);
    m_CurSetCostumObj.fill(nullptr);
    UpdateCharCostume(pCurDeckInfo);
}

void CharSlot::ClearSlot(std::size_t slot) {
    m_CurSetItemTable[slot] = nullptr;
    if (engine::Node* part = m_CurSetCostumObj[slot]) part->Destroy();
    m_CurSetCostumObj[slot] = nullptr;
}

void CharSlot::UpdateCharCostume(const DeckInfo& pCurDeckInfo) {
    if (m_ParentPanel == nullptr && HasNode()) m_ParentPanel = engine::FindPanel(node());
    const GameTableManager* tables = Main::m_GameTableManager;
    // A shorter outfit leaves the slots past its end as they are: with 5 values, slots 5 to 19
    // keep what they show.
    const std::size_t count =
        std::min(pCurDeckInfo.m_CostumeIndex.size(), static_cast<std::size_t>(DeckInfo::kSlotCount));
    for (std::size_t i = 0; i < count; ++i) {
        const int value = pCurDeckInfo.m_CostumeIndex[i];
        if (value == DeckInfo::kEmpty) {
            // The item entry of slot 17 outlives an empty value because its picture stays up.
            // Going from 853 to -1 and back to 853 therefore redraws nothing.
            if (m_CurSetCostumObj[i] != nullptr) ClearSlot(i);
            // The background has no part: an empty slot 17 keeps the picture.
            if (i != DeckInfo::kBackgroundSlot) m_CurSetItemTable[i] = nullptr;
            continue;
        }
        if (m_CurSetItemTable[i] != nullptr && m_CurSetItemTable[i]->index == value) continue;
        // The old part goes before the new item is looked up, so an index the table lacks leaves
        // the slot empty rather than showing the previous item.
        if (m_CurSetItemTable[i] != nullptr || m_CurSetCostumObj[i] != nullptr) ClearSlot(i);
        ItemTable* item = tables != nullptr ? tables->Find_ITM_Table(value) : nullptr;
        if (item == nullptr) {
            base::LogDebug("character: slot ", i, " names item ", value, ", which the item table lacks");
            continue;
        }
        // Recorded before the part is made: if MakePart returns null, later updates with the same
        // value skip the slot instead of trying again.
        m_CurSetItemTable[i] = item;
        if (i == DeckInfo::kBackgroundSlot) {
            ShowBackground(*item);
        } else {
            m_CurSetCostumObj[i] = MakePart(*item);
        }
    }
}

void CharSlot::ShowBackground(const ItemTable& item) {
    if (m_BgSprite != nullptr) m_BgSprite->SetSpriteName(item.ResourceFileName);
    if (m_BgTexture != nullptr) {
        engine::App* app = AppOf(*this);
        // The texture takes the new name when the resources resolve it to a path; otherwise it
        // keeps the former picture.
        if (app != nullptr && !app->GetResources().SpritePath(item.ResourceFileName).empty()) {
            m_BgTexture->m_SpriteName = item.ResourceFileName;
        } else {
            base::LogDebug("character: background ", item.ResourceFileName, " is no picture");
        }
    }
}

engine::Node* CharSlot::MakePart(const ItemTable& item) {
    engine::App* app = AppOf(*this);
    if (!HasNode() || app == nullptr) return nullptr;
    const CharPartLibrary::Part* part = CharPartLibrary::Find(app->GetResources(), item.ResourceFileName);
    if (part == nullptr) {
        base::LogDebug("character: item ", item.index, " has no part \"", item.ResourceFileName, "\"");
        return nullptr;
    }
    // Shifts the whole part by one amount, so its layers keep their order among themselves. With a
    // panel order of 20, raise is 30 and a layer of order 3 draws at 33.
    const int raise = m_ParentPanel != nullptr ? m_ParentPanel->m_SortingOrder + kOrderAbovePanel : 0;
    engine::Node& made = node().AddChild(item.ResourceFileName);
    made.localPosition = {};
    made.localScale = {1.0f, 1.0f};
    for (std::size_t k = 0; k < part->layers.size(); ++k) {
        const CharPartLibrary::Layer& layer = part->layers[k];
        engine::Node& child = made.AddChild(std::to_string(k));
        child.localPosition = layer.center;
        auto& renderer = child.AddComponent<engine::SpriteRenderer>();
        renderer.m_ImagePath = layer.imagePath;
        renderer.m_Size = layer.size;
        renderer.sortingOrder = layer.order + raise;
    }
    // An effect plays for as long as its item is worn: the part goes when it comes off.
    if (part->effect) EffectPack::MakeOn(made, *part->effect, raise).PlayEffect(part->effect->name);
    ++m_PartsMade;
    return &made;
}

}  // namespace stylist
