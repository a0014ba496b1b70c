#pragma once
// One row of the preset preview: the finished look's picture and the items it
// is made of, each in an ordinary item slot.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace stylist {

class ItemListSlot;
class PresetTable;

class PresetSlot : public engine::Component {
    ENGINE_COMPONENT(PresetSlot)
  public:
    // Item slots a row has when its layout names none.
    static constexpr int kDefaultItemSlots = 9;

    PresetSlot() = default;
    // A copy finds its own item slots (the source's belong to the source's row).
    PresetSlot(const PresetSlot& other);

    bool m_isUse = false;
    engine::Sprite* m_PreviewImage = nullptr;
    // Empty until first needed: then the item slots beneath the row, in tree order.
    std::vector<ItemListSlot*> m_ItemListSlot;
    PresetTable* m_pPRS = nullptr;

    void SetData(PresetTable* preset);

    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    void FindItemSlots();
};

}  // namespace stylist
