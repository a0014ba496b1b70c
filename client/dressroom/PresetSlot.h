#pragma once
// One row of the preset preview: the finished look's picture and the items it
// is made of, each in an ordinary item slot.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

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
    // The whole-look button's label (optional, set with the layout).
    engine::Label* m_WearLabel = nullptr;

    // The whole-look button's text.
    static constexpr int kTextWearLook = 20474;

    void SetData(PresetTable* preset);
    // Puts the whole look on the heroine, over the default outfit; items the
    // player does not own are worn as a preview.
    void ClickWearBtn();
    // The look's outfit: the defaults with each preset item in its own slot.
    std::vector<int> LookOutfit() const;

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    void FindItemSlots();
};

}  // namespace stylist
