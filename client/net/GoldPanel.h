#pragma once
// The currency panel: nickname, jewel total and style point total, shown
// while the dressing room is open. Also owns the ownership pass after sign-in
// and the point total.

#include <array>
#include <cstdint>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class GoldPanel : public engine::Component {
    ENGINE_COMPONENT(GoldPanel)
  public:
    static constexpr int kMainPanelId = 200;      // the panel
    static constexpr int kNickNameLabelId = 201;  // the nickname
    static constexpr int kJewelLabelId = 202;     // the jewel total
    static constexpr int kPointLabelId = 204;     // the style point total
    static constexpr std::array<WidgetId, 4> kWidgetIds{{
        {kMainPanelId, "node"},
        {kNickNameLabelId, "label"},
        {kJewelLabelId, "label"},
        {kPointLabelId, "label"},
    }};
    // Buy types below this (other than 0) must be bought or earned.
    static constexpr int kFreeBuyTypeFrom = 100;

    bool m_InitGUI = false;
    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Label* m_NickNameLabel = nullptr;
    engine::Label* m_JewelLabel = nullptr;
    engine::Label* m_PointLabel = nullptr;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    // Marks the items owned from the start (buy type 0 or 100 and above), then UpdatePoint.
    void UpdateBuyState();
    // UserData.m_Point = the points of every item whose m_isBuy is exactly 1.
    void UpdatePoint();
    void SetPoint(std::int64_t _iPoint);

    void BindOps() override;
};

}  // namespace stylist
