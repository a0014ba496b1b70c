#pragma once
// The contest ranking: the three leading outfits with place, likes and owner,
// and the item the contest awards. The same answer feeds the town's
// first-place display.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/app/WidgetId.h"
#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class ContestRankingListSlot;
class ItemListSlot;

class ContestRankingWindow : public engine::Component {
    ENGINE_COMPONENT(ContestRankingWindow)
  public:
    static constexpr int kMainPanelId = 1500;       // the window
    static constexpr int kCloseBtnId = 1501;        // close
    static constexpr int kFirstLineId = 1502;       // first to third place: 1502 to 1504
    static constexpr int kRewardItemSlotId = 1508;  // the contest's prize
    // The town's first-place display (a contest slot), shown by the ranking answer.
    static constexpr int kTownFirstPlaceId = 2703;
    static constexpr int kLineCount = 3;
    static constexpr std::array<WidgetId, 6> kWidgetIds{{
        {kMainPanelId, "node"},
        {kCloseBtnId, "button"},
        {kFirstLineId, "ContestRankingListSlot"},
        {kFirstLineId + 1, "ContestRankingListSlot"},
        {kFirstLineId + 2, "ContestRankingListSlot"},
        {kRewardItemSlotId, "ItemListSlot"},
    }};

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    std::array<ContestRankingListSlot*, kLineCount> m_RankingSlot{};
    std::vector<DeckInfo> m_RankingList;
    ItemListSlot* m_RewardItemSlot = nullptr;
    bool m_InitGUI = false;

    static constexpr int kTextSeason = 165;     // the season line; {0} the season, {1} the time until its end
    static constexpr int kTextNoEntries = 166;  // the season has no entries yet
    static constexpr int kTextTownWinner = 169;  // the town card: a finished season's winner; {0} the season
    static constexpr int kTextTownLeader = 170;  // the town card: the running season's leader; {0} the season

    // Set with the layout: the season line and the text shown while the season has no entries.
    engine::Label* m_SeasonLabel = nullptr;
    engine::Label* m_EmptyLabel = nullptr;
    // The season of the last answer (0 before the first, or from a server that sends none) and its end.
    int m_iSeason = 0;
    std::int64_t m_SeasonEndTime = 0;
    bool m_HasAnswer = false;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void UpdateWindow();

    engine::Step REQ_contestranking();
    void RES_contestranking(const std::string& _Result, const std::string& _text);
    // Starts the ranking request as this window's own step (the town asks this way).
    void RequestRanking();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    // The town's card: the last finished season's winner, else the running season's leader.
    void UpdateTownCard(const DeckInfo* winner, int winnerSeason);
};

}  // namespace stylist
