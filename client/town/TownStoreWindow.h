#pragma once
// A town store's screen: the store's own figure wearing the current outfit,
// the store's category tabs and the items of its assortment. A press goes
// through the OutfitEditor like one in the dressing room: an owned item goes
// on (or comes off) and is saved at once, an unowned one takes the purchase
// road. The figure and the list follow the editor's change notification.

#include <array>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

class CategoryTable;
class CharSlot;
class ItemListSlot;
class ItemTabSlot;
class ItemTable;
class StoreTable;

class TownStoreWindow : public engine::Component {
    ENGINE_COMPONENT(TownStoreWindow)
  public:
    static constexpr int kMainPanelId = 2800;   // the store screen
    static constexpr int kTabScrollId = 2801;   // category tabs (clipping panel + scroll view)
    static constexpr int kTabGridId = 2802;     // lays out the tabs
    static constexpr int kTabPrefabId = 2803;   // tab template
    static constexpr int kItemScrollId = 2810;  // items (clipping panel + scroll view)
    static constexpr int kItemGridId = 2811;    // lays out the items
    static constexpr int kItemPrefabId = 2812;  // item template
    static constexpr int kCharSlotId = 2813;    // the store's figure
    static constexpr int kBackBtnId = 2814;     // back to the town
    static constexpr int kStoreBgId = 2815;     // "shopbg{0}" background
    static constexpr int kTitleLabelId = 2816;  // store name
    static constexpr int kRubyLabelId = 2817;   // jewel total
    static constexpr std::array<WidgetId, 14> kWidgetIds{{
        {kMainPanelId, "node"},
        {kTabScrollId, "panel"},
        {kTabScrollId, "scroll"},
        {kTabGridId, "grid"},
        {kTabPrefabId, "ItemTabSlot"},
        {kItemScrollId, "panel"},
        {kItemScrollId, "scroll"},
        {kItemGridId, "grid"},
        {kItemPrefabId, "ItemListSlot"},
        {kCharSlotId, "CharSlot"},
        {kBackBtnId, "button"},
        {kStoreBgId, "sprite"},
        {kTitleLabelId, "label"},
        {kRubyLabelId, "label"},
    }};

    static constexpr float kTabScrollResetSeconds = 0.2f;
    static constexpr float kItemScrollResetSeconds = 0.1f;
    // Items of this buy type or above are owned from the start.
    static constexpr int kOwnedBuyTypeFrom = 100;
    static constexpr const char* kStoreBgFormat = "shopbg{0}";

    bool m_InitGUI = false;
    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    CharSlot* m_CharSlot = nullptr;
    StoreTable* m_pSTO = nullptr;
    // The store's tab on show (its own list of categories).
    CategoryTable* m_pCurCAT = nullptr;

    PooledList<ItemTabSlot> m_SlotList;    // the store's category tabs
    PooledList<ItemListSlot> m_SlotList2;  // the items of the current category

    std::array<int, DeckInfo::kSlotCount> m_iDefaultIndex{};
    engine::Sprite* m_StoreBg = nullptr;
    engine::Label* m_TitleLabel = nullptr;
    engine::Label* m_RubyLabel = nullptr;

    void InitGUI();
    // Opens the store whose m_Index is `store`.
    void OpenWindow(int store);
    void CloseWindow();
    void ClickTown();
    // Shows `deck` on the store's figure (the outfit itself is the editor's).
    void SetChar(const DeckInfo& deck);
    void ClickItemTab(CategoryTable* cat);
    // `item` null: the take-off button.
    void ClickItem(ItemTable* item);
    void UpdateItemTabList();
    void UpdateItemList();
    void ClearList();
    ItemTabSlot* GetEmptySlot();
    void ClearList2();
    ItemListSlot* GetEmptySlot2();
    // Prices and check marks of the entries on show, from the outfit.
    void RefreshShownSlots();

    void BindOps() override;
    void Update() override;
    void OnDestroy() override;

    // The costume slot the current category edits, or -1.
    int CurSlot() const;

  private:
    int m_OutfitListener = 0;
};

}  // namespace stylist
