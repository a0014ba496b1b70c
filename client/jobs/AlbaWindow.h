#pragma once
// The job board: every job of the job table as one slot, the daily count,
// and the two job requests ("startalba", "endalba").

#include <array>
#include <string>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class AlbaSlot;

class AlbaWindow : public engine::Component {
    ENGINE_COMPONENT(AlbaWindow)
  public:
    static constexpr int kMainPanelId = 1900;     // the window
    static constexpr int kCloseBtnId = 1901;      // close
    static constexpr int kScrollId = 1906;        // the list (clipping panel + scroll view)
    static constexpr int kGridId = 1907;          // lays out the slots
    static constexpr int kAlbaCntLabelId = 1908;  // "Today {0} / {1}"
    static constexpr int kPrefabId = 1999;        // slot template
    static constexpr std::array<WidgetId, 7> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kScrollId, "panel"},
        {kScrollId, "scroll"},
        {kGridId, "grid"},
        {kPrefabId, "AlbaSlot"},
        {kAlbaCntLabelId, "label"},
    }};

    static constexpr int kTextPaid = 112;
    static constexpr int kTextDailyCount = 152;  // "{0} / {1} done", beside "Today's Jobs"
    static constexpr int kTextItemGranted = 119;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    PooledList<AlbaSlot> m_SlotList;
    engine::Label* m_AlbaCntLabel = nullptr;
    bool m_InitGUI = false;

    void InitGUI();
    void OpenWindow();
    void UpdateWindow();
    void CloseWindow();
    void UpdateItemList();
    void ClearList();
    AlbaSlot* GetEmptySlot();

    engine::Step REQ_startalba(int AlbaIndex);
    engine::Step REQ_endalba(bool x2);
    void RES_startalba(const std::string& _Result, const std::string& _text);
    void RES_endalba(const std::string& _Result, const std::string& _text);
    // Sets the day's count to none once the server's day has turned since
    // the count was given; true when that changed the count.
    bool RollTodayAlbaCnt();

    void BindOps() override;
    void Update() override;
};

}  // namespace stylist
