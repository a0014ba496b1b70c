#pragma once
// One item entry: icon, price or unlock mark, style points and check mark.
// Every item list, the message box's item picture and the rewards use it; its
// widgets are set with the layout of its template.

#include <functional>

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

    // Shows `item`: icon, price group by buy type, points, then the check mark
    // against the open outfit windows.
    void SetData(ItemTable* item);
    void UpdateSelf() { SetData(m_pITM); }
    void ClickBtn();

    // The town store fills these in when it exists: the check mark against its
    // own outfit (after the dressing room's) and its try-on on a press. The
    // dressing room and the preset preview are reached through Main.
    static inline std::function<void(ItemListSlot&)> s_UpdateCheckMark;
    static inline std::function<void(ItemListSlot&)> s_OnClickBtn;

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
