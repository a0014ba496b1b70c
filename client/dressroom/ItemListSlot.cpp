/*
 * Fills one item entry's widgets from an item row and turns a press on it into a change of outfit.
 * SetData stores the item, and both UpdateSelf and ClickBtn work from that stored pointer, so a
 * press does nothing until an item has been set. Only outfit entries refresh the check mark or
 * react to a press; the outfit editor decides what the press does, and the entry then redraws
 * itself.
 */
#include "client/dressroom/ItemListSlot.h"

#include <string>

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/PreviewWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

void ItemListSlot::BindOps() {
    ops.On("ClickBtn", [this] { ClickBtn(); });
}

void ItemListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_ItemImageSprite", m_ItemImageSprite);
    binder.Field("m_PriceRoot", m_PriceRoot);
    binder.Field("m_BuyPriceLabel", m_BuyPriceLabel);
    binder.Field("m_PointLabel", m_PointLabel);
    binder.Field("m_AdsRoot", m_AdsRoot);
    binder.Field("m_RubyRoot", m_RubyRoot);
    binder.Field("m_CheckObj", m_CheckObj);
    binder.Field("m_NeedPointLabel", m_NeedPointLabel);
}

void ItemListSlot::SetData(ItemTable* item) {
    if (item == nullptr) return;
    m_pITM = item;
    if (m_ItemImageSprite != nullptr) m_ItemImageSprite->SetSpriteName(item->IconFileName);

    // All three groups are hidden first, because an entry can be refilled and a mark of the item
    // before would otherwise stay on.
    Show(m_PriceRoot, false);
    Show(m_AdsRoot, false);
    Show(m_RubyRoot, false);
    // An owned item shows no price group, whatever its buy type. One not owned, of type kBuyJewel
    // with price 50, shows the group, the ruby mark and "50".
    if (item->m_BuyType > 0 && item->m_isBuy == 0) {
        Show(m_PriceRoot, true);
        switch (item->m_BuyType) {
            case kBuyJewel:
                Show(m_RubyRoot, true);
                SetLabel(m_BuyPriceLabel, std::to_string(item->m_isPrice));
                break;
            case kBuyJob:
                SetLabel(m_BuyPriceLabel, "Alb");
                break;
            case kBuyEvent:
                SetLabel(m_BuyPriceLabel, "1st");
                break;
            case kBuyVideo:
                // The video mark alone: a reused entry must not keep another item's price.
                Show(m_AdsRoot, true);
                SetLabel(m_BuyPriceLabel, "");
                break;
            default:
                break;
        }
    }
    SetLabel(m_PointLabel, std::to_string(item->m_iPoint));

    if (m_isOutfitEntry && Main::m_OutfitEditor != nullptr)
        Show(m_CheckObj, Main::m_OutfitEditor->IsWorn(*item));
}

void ItemListSlot::ClickBtn() {
    OutfitEditor* editor = Main::m_OutfitEditor;
    if (!m_isOutfitEntry || m_pITM == nullptr || editor == nullptr) return;
    if (PreviewWindow* preview = Main::m_PreviewWindow; preview != nullptr && preview->m_isVisible)
        preview->m_CurSelectedItemSlot = this;
    // The slot follows from the item's category and can be -1; PressItem then leaves the outfit as
    // it is.
    const int slot = OutfitEditor::SlotOf(*m_pITM);
    editor->PressItem(m_pITM, slot, this);
    base::LogDebug("category : ", slot);
    base::LogDebug("itemindex : ", m_pITM->index);
    UpdateSelf();
}

}  // namespace stylist
