#pragma once
// One item entry: icon, price or unlock mark, style points and check mark.
// Every item list, the message box's item picture and the rewards use it; its
// widgets are set with the layout of its template.

#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

class ItemTable;

class ItemListSlot : public engine::Component {
    ENGINE_COMPONENT(ItemListSlot)
  public:
    // Buy types (ItemTable::m_BuyType) that show something in the price group.
    static constexpr int kBuyJewel = 1;
    static constexpr int kBuyJob = 2;
    static constexpr int kBuyEvent = 3;
    static constexpr int kBuyVideo = 4;

    bool m_isUse = false;
    engine::Sprite* m_ItemImageSprite = nullptr;
    engine::Node* m_PriceRoot = nullptr;
    engine::Label* m_BuyPriceLabel = nullptr;
    ItemTable* m_pITM = nullptr;
    engine::Label* m_PointLabel = nullptr;
    engine::Node* m_AdsRoot = nullptr;
    engine::Node* m_RubyRoot = nullptr;
    engine::Node* m_CheckObj = nullptr;
    engine::Label* m_NeedPointLabel = nullptr;

    // The entry stands in an outfit list (the dressing room's grid, a preset
    // row, a town store's grid): it shows whether its item is worn and a
    // press dresses the heroine. Other entries (the message box's picture,
    // rewards) show the item only. Set by the list that fills it.
    bool m_isOutfitEntry = false;

    // Shows `item`: icon, price group by buy type, points, and for an outfit
    // entry the check mark of the item worn.
    void SetData(ItemTable* item);
    void UpdateSelf() { SetData(m_pITM); }
    void ClickBtn();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
