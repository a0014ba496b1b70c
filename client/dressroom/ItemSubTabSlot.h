#pragma once
// One sub-category tab of the dressing room's current category.

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace stylist {

class SubCategoryTable;

class ItemSubTabSlot : public engine::Component {
    ENGINE_COMPONENT(ItemSubTabSlot)
  public:
    bool m_isUse = false;
    engine::Sprite* m_ItemImageBackSprite = nullptr;
    engine::Sprite* m_ItemImageFrontSprite = nullptr;
    SubCategoryTable* m_pSCA = nullptr;

    // The back picture of the sub-tab on show.
    static constexpr const char* kSelectedBackSprite = "subtab_selected";

    void SetData(SubCategoryTable* sca);
    void Click();
    // Shows whether this sub-tab's items are the ones listed.
    void SetSelected(bool selected);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
