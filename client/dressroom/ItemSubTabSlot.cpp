/*
 * Shows one sub-category's back and front pictures and passes a press on to the dressing room
 * window. SetData has to come before SetSelected, which takes the unselected back picture from the
 * stored sub-category and does nothing without one.
 */
#include "client/dressroom/ItemSubTabSlot.h"

#include "client/app/Main.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine//ui/Sprite.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "tables/SubCategoryTable.h"

namespace stylist {

void ItemSubTabSlot::BindOps() {
    ops.On("Click", [this] { Click(); });
}

void ItemSubTabSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_ItemImageBackSprite", m_ItemImageBackSprite);
    binder.Field("m_ItemImageFrontSprite", m_ItemImageFrontSprite);
}

void ItemSubTabSlot::SetData(SubCategoryTable* sca) {
    // A null row leaves the tab as it was, with its old sub-category and pictures.
    if (sca == nullptr) return;
    m_pSCA = sca;
    if (m_ItemImageBackSprite != nullptr) m_ItemImageBackSprite->SetSpriteName(sca->m_BackSpriteName);
    if (m_ItemImageFrontSprite != nullptr) m_ItemImageFrontSprite->SetSpriteName(sca->m_FrontSpriteName);
}

void ItemSubTabSlot::SetSelected(bool selected) {
    if (m_ItemImageBackSprite == nullptr || m_pSCA == nullptr) return;
    // The conditional makes a temporary string, which the const reference keeps alive until the
    // function ends.
    const std::string& back = selected ? std::string(kSelectedBackSprite) : m_pSCA->m_BackSpriteName;
    m_ItemImageBackSprite->SetSpriteName(back);
    // The button puts its normal picture back when it is released.
    if (auto* button = node().GetComponent<engine::Button>()) button->SetNormalSprite(back);
}

void ItemSubTabSlot::Click() {
    if (Main::m_SelectCharWindow != nullptr)
        Main::m_SelectCharWindow->ClickSubItemTab(m_pSCA, /*chosen=*/true);
}

}  // namespace stylist
