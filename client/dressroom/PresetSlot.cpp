#include "client/dressroom/PresetSlot.h"

#include <algorithm>

#include "client/app/Main.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tables/PresetTable.h"
#include "client/dressroom/ItemListSlot.h"
#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace stylist {

PresetSlot::PresetSlot(const PresetSlot& other)
    : engine::Component(other),
      m_isUse(other.m_isUse),
      m_PreviewImage(other.m_PreviewImage),
      m_pPRS(other.m_pPRS) {}

void PresetSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_PreviewImage", m_PreviewImage);
}

void PresetSlot::FindItemSlots() {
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
    for (ItemListSlot* slot : m_ItemListSlot) slot->node().SetActive(false);
    if (preset == nullptr) return;
    const GameTableManager* tables = Main::m_GameTableManager;
    const std::size_t shown = std::min(preset->PreviewItmIndexes.size(), m_ItemListSlot.size());
    for (std::size_t i = 0; i < shown; ++i) {
        ItemTable* item = tables != nullptr ? tables->Find_ITM_Table(preset->PreviewItmIndexes[i]) : nullptr;
        if (item == nullptr) {
            base::LogDebug("preset ", preset->index, ": no item ", preset->PreviewItmIndexes[i]);
            continue;
        }
        m_ItemListSlot[i]->SetData(item);
        m_ItemListSlot[i]->node().SetActive(true);
    }
}

}  // namespace stylist
