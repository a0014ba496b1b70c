#pragma once
// The town screen: where the lobby runs. Opening it enters the lobby at
// stage 0; the first opening of a run also asks for the contest ranking, whose
// answer shows the leading outfit in the first-place display. The store
// buildings (TownStore) stand in it.

#include <array>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace stylist {

class ContestSlot;

class TownWindow : public engine::Component {
    ENGINE_COMPONENT(TownWindow)
  public:
    static constexpr int kMainPanelId = 2700;      // the town screen
    static constexpr int kBackBtnId = 2702;        // back to the dressing room
    static constexpr int kContest1DressId = 2703;  // the leading contest outfit
    static constexpr std::array<WidgetId, 3> kWidgetIds{{
        {kMainPanelId, "node"},
        {kBackBtnId, "button"},
        {kContest1DressId, "ContestSlot"},
    }};

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    bool m_InitGUI = false;
    ContestSlot* m_Contest1Dress = nullptr;
    bool m_isFirstOpen = true;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void ClickTown();

    void BindOps() override;
};

}  // namespace stylist
