#pragma once
// The preset preview: the game's ready-made looks, one per row, each with the
// items it is made of. Pressing an item tries it on (or starts its purchase)
// in the dressing room behind the window, as the dressing room's own list does.

#include <array>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}  // namespace engine

namespace stylist {

class CategoryTable;
class ItemListSlot;
class PresetSlot;

class PreviewWindow : public engine::Component {
    ENGINE_COMPONENT(PreviewWindow)
  public:
    static constexpr int kMainPanelId = 2900;   // the window
    static constexpr int kCloseBtnId = 2901;    // close button
    static constexpr int kScrollViewId = 2906;  // the preset list's clipping scroll view
    static constexpr int kGridId = 2907;        // lays out the preset rows
    static constexpr int kSlotPrefabId = 2999;  // preset row template
    static constexpr std::array<WidgetId, 6> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kScrollViewId, "panel"},
        {kScrollViewId, "scroll"},
        {kGridId, "grid"},
        {kSlotPrefabId, "PresetSlot"},
    }};
    // Delay from a refill to the scroll reset.
    static constexpr float kScrollResetDelay = 0.1f;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    PooledList<PresetSlot> m_SlotList;
    CategoryTable* m_pLastCAT = nullptr;
    ItemListSlot* m_CurSelectedItemSlot = nullptr;
    bool m_InitGUI = false;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void UpdateItemList();

    void ClearList();
    PresetSlot* GetEmptySlot();

    // Prices and check marks of the rows on show, from the outfit.
    void RefreshShownSlots();

    void BindOps() override;
    void Update() override;
    void OnDestroy() override;

  private:
    int m_OutfitListener = 0;
};

}  // namespace stylist
