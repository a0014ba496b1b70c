#pragma once
// One category tab: its back and front pictures and the category it stands
// for. The dressing room and the town store list their tabs with it. A tab
// whose layout has a lock button shows it while its slot is worn or locked:
// a locked slot keeps its item through a random look.

#include "client/app/PooledList.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
class Toggle;
}  // namespace engine

namespace stylist {

class CategoryTable;

class ItemTabSlot : public engine::Component {
    ENGINE_COMPONENT(ItemTabSlot)
  public:
    bool m_isUse = false;
    engine::Sprite* m_ItemImageBackSprite = nullptr;
    engine::Sprite* m_ItemImageFrontSprite = nullptr;
    engine::Button* m_Btn = nullptr;
    // Selected state, kept by the layout's toggle group.
    engine::Toggle* m_Toggle = nullptr;
    CategoryTable* m_pCAT = nullptr;
    // Optional, set with the layout.
    engine::Button* m_LockBtn = nullptr;

    static constexpr const char* kLockedSprite = "mark_lock";
    static constexpr const char* kUnlockedSprite = "mark_unlock";

    void SetData(CategoryTable* cat);
    void Click();
    void ClickLock();
    // The lock button from the outfit: shown while the slot is worn or
    // locked, its picture by the lock.
    void UpdateLock();

    // The tabs in use look selected where they stand for `current` (none
    // for null): the tab on show, also the first one a list opens with.
    static void MarkSelected(const PooledList<ItemTabSlot>& tabs, const CategoryTable* current);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
