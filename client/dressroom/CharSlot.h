#pragma once
// Draws the heroine wearing an outfit: per costume slot the item now shown
// and the part made for it from the item's part resource (layered sprite
// renderers). Changing the outfit rebuilds only the slots that differ; the
// background slot shows a picture behind her instead of a part.

#include <array>

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Panel;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace stylist {

class ItemTable;

class CharSlot : public engine::Component {
    ENGINE_COMPONENT(CharSlot)
  public:
    // Drawing orders inside a part are raised by the panel's own order plus this.
    static constexpr int kOrderAbovePanel = 10;

    CharSlot() = default;
    // A copy tracks no parts (the source's belong to the source); pooled rows
    // show their outfit with SetCostume, which empties the copy's object first.
    CharSlot(const CharSlot& other)
        : engine::Component(other),
          m_ParentPanel(other.m_ParentPanel),
          m_BgSprite(other.m_BgSprite),
          m_BgTexture(other.m_BgTexture) {}

    std::array<ItemTable*, DeckInfo::kSlotCount> m_CurSetItemTable{};
    std::array<engine::Node*, DeckInfo::kSlotCount> m_CurSetCostumObj{};
    // Found on first use when not set with the layout.
    engine::Panel* m_ParentPanel = nullptr;
    // Optional, set with the layout; kept outside the display's own object,
    // which a rebuild empties.
    engine::Sprite* m_BgSprite = nullptr;
    engine::SpriteRenderer* m_BgTexture = nullptr;

    // Rebuilds from nothing: every part made before is destroyed first. The
    // background stays until an outfit with a slot-17 item is shown.
    void SetCostume(const DeckInfo& pCurDeckInfo);
    // Changes only the slots whose shown item differs from the outfit's.
    void UpdateCharCostume(const DeckInfo& pCurDeckInfo);

    // Parts made since the display was created (for tests and benchmarks).
    int PartsMade() const { return m_PartsMade; }

    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    void ClearSlot(std::size_t slot);
    void ShowBackground(const ItemTable& item);
    engine::Node* MakePart(const ItemTable& item);

    int m_PartsMade = 0;
};

}  // namespace stylist
