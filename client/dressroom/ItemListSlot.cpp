#include "client/dressroom/ItemListSlot.h"

#include <string>

#include "client/app/Main.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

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

    Show(m_PriceRoot, false);
    Show(m_AdsRoot, false);
    Show(m_RubyRoot, false);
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
                Show(m_AdsRoot, true);  // the price label keeps its text
                break;
            default:
                break;
        }
    }
    SetLabel(m_PointLabel, std::to_string(item->m_iPoint));

    SelectCharWindow* room = Main::m_SelectCharWindow;
    if (room != nullptr && room->m_isVisible) room->UpdateCheckMark(*this);
    if (s_UpdateCheckMark) s_UpdateCheckMark(*this);
}

void ItemListSlot::ClickBtn() {
    SelectCharWindow* room = Main::m_SelectCharWindow;
    PreviewWindow* preview = Main::m_PreviewWindow;
    const bool previewOpen = preview != nullptr && preview->m_isVisible;
    if (room != nullptr && room->m_isVisible) {
        // From the preset preview the item names its own category.
        if (previewOpen && m_pITM != nullptr && Main::m_GameTableManager != nullptr) {
            for (const auto& cat : Main::m_GameTableManager->m_CAT) {
                if (cat != nullptr && cat->m_Index == m_pITM->Category) {
                    room->m_pCurCAT = cat.get();
                    break;
                }
            }
        }
        room->ClickItem(m_pITM);
    }
    if (previewOpen) preview->m_CurSelectedItemSlot = this;
    if (s_OnClickBtn) s_OnClickBtn(*this);
    if (room != nullptr && room->m_pCurCAT != nullptr) {
        const int slot = room->m_pCurCAT->m_Index;
        if (slot >= 0 && slot < DeckInfo::kSlotCount)
            room->m_LastClickItemSlot[static_cast<std::size_t>(slot)] = this;
        base::LogDebug("category : ", slot);
    }
    if (m_pITM != nullptr) base::LogDebug("itemindex : ", m_pITM->index);
    UpdateSelf();
}

}  // namespace stylist
