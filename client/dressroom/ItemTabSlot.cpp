/*
 * Shows one category as a tab and sends its presses on, with an optional lock for the costume slot
 * behind it. The category's m_Index doubles as the slot number, which is how a tab finds its lock
 * and the item worn there. Locks live in the outfit editor, not in the tab: ClickLock changes them
 * there, and the button's look follows only when UpdateLock runs.
 */
#include "client/dressroom/ItemTabSlot.h"

#include "client/app/Main.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "tables/CategoryTable.h"

namespace stylist {

void ItemTabSlot::BindOps() {
    ops.On("Click", [this] { Click(); });
    ops.On("ClickLock", [this] { ClickLock(); });
}

void ItemTabSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_ItemImageBackSprite", m_ItemImageBackSprite);
    binder.Field("m_ItemImageFrontSprite", m_ItemImageFrontSprite);
    binder.Field("m_Btn", m_Btn);
    binder.Field("m_Toggle", m_Toggle);
    binder.Field("m_LockBtn", m_LockBtn);
}

// Tabs not in use are skipped and keep whatever toggle state they had.
void ItemTabSlot::MarkSelected(const PooledList<ItemTabSlot>& tabs, const CategoryTable* current) {
    for (ItemTabSlot* slot : tabs)
        if (slot->m_isUse && slot->m_Toggle != nullptr)
            slot->m_Toggle->Set(current != nullptr && slot->m_pCAT == current);
}

void ItemTabSlot::SetData(CategoryTable* cat) {
    if (cat == nullptr) return;
    m_pCAT = cat;
    if (m_ItemImageBackSprite != nullptr) m_ItemImageBackSprite->SetSpriteName(cat->m_BackSpriteName);
    if (m_ItemImageFrontSprite != nullptr) m_ItemImageFrontSprite->SetSpriteName(cat->m_FrontSpriteName);
    // The button holds a normal picture of its own, so it gets the same name as the back sprite.
    if (m_Btn != nullptr) m_Btn->SetNormalSprite(cat->m_BackSpriteName);
}

void ItemTabSlot::Click() {
    if (Main::m_SelectCharWindow != nullptr && Main::m_SelectCharWindow->m_isVisible)
        Main::m_SelectCharWindow->ClickItemTab(m_pCAT, /*chosen=*/true);
    // The town store lists its tabs with this class too; it takes the press by name.
    engine::Component* store = Main::FindByClassName("TownStoreWindow");
    // The store is asked whether or not the dressing room took the press. It gets the tab's node
    // and not the category.
    if (store != nullptr && m_pCAT != nullptr) store->ops.Call("ClickItemTab", &node());
}

void ItemTabSlot::ClickLock() {
    OutfitEditor* editor = Main::m_OutfitEditor;
    if (editor == nullptr || m_pCAT == nullptr) return;
    editor->SetLocked(m_pCAT->m_Index, !editor->IsLocked(m_pCAT->m_Index));
}

void ItemTabSlot::UpdateLock() {
    if (m_LockBtn == nullptr) return;
    const OutfitEditor* editor = Main::m_OutfitEditor;
    // Without a category the slot is -1: it counts as neither locked nor worn, and the button is
    // hidden.
    const int slot = m_pCAT != nullptr ? m_pCAT->m_Index : -1;
    const bool locked = editor != nullptr && editor->IsLocked(slot);
    bool worn = false;
    if (editor != nullptr && slot >= 0 &&
        static_cast<std::size_t>(slot) < editor->m_CurDeckInfo.m_CostumeIndex.size())
        worn = editor->m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(slot)] != DeckInfo::kEmpty;
    // A slot that is locked but empty still shows the button, or the player could not unlock it
    // from this tab.
    m_LockBtn->node().SetActive(editor != nullptr && (worn || locked));
    const char* sprite = locked ? kLockedSprite : kUnlockedSprite;
    m_LockBtn->SetNormalSprite(sprite);
    if (auto* picture = m_LockBtn->node().GetComponent<engine::Sprite>()) picture->SetSpriteName(sprite);
}

}  // namespace stylist
