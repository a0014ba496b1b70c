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

    void SetData(SubCategoryTable* sca);
    void Click();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
