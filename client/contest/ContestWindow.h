#pragma once
// The contest vote: the entries of other players fetched from the server and
// shown four at a time; one vote per group moves on to the next group at once.

#include <array>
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

class ContestSlot;

class ContestWindow : public engine::Component {
    ENGINE_COMPONENT(ContestWindow)
  public:
    static constexpr int kMainPanelId = 1600;        // the window
    static constexpr int kContestCntLabelId = 1601;  // progress text
    static constexpr int kFirstSlotId = 1610;        // the four entries: 1610 to 1613, in list order
    static constexpr int kSlotCount = 4;
    static constexpr std::array<WidgetId, 6> kWidgetIds{{
        {kMainPanelId, "node"},
        {kContestCntLabelId, "label"},
        {kFirstSlotId, "ContestSlot"},
        {kFirstSlotId + 1, "ContestSlot"},
        {kFirstSlotId + 2, "ContestSlot"},
        {kFirstSlotId + 3, "ContestSlot"},
    }};

    static constexpr int kTextNoEntries = 106;
    static constexpr int kTextProgress = 110;
    static constexpr int kTextVoteResultBase = 132;  // + the result code of the vote answer
    static constexpr int kTextVoteLock = 161;  // a refused round when the server names no text; {0} the wait

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Label* m_ContestCntLabel = nullptr;
    std::vector<DeckInfo> m_ContestList;
    std::array<ContestSlot*, kSlotCount> m_ContestSlotList{};
    bool m_InitGUI = false;
    int m_iPage = 0;

    void InitGUI();
    void PreOpenWindow(int _VoteAds);
    void OpenWindow();
    void CloseWindow();
    void UpdateContestList(int _iPage);
    void ClickVote(const DeckInfo& _pDeckInfo);
    static int VoteSort(const DeckInfo& p1, const DeckInfo& p2);

    engine::Step REQ_getcontestcostume(int _VoteAds);
    void RES_getcontestcostume(const std::string& _Result, const std::string& _text);
    engine::Step REQ_contestvote(int _voteid, const std::string& _voteUserID, int _voterank);
    void RES_contestvote(const std::string& _Result, const std::string& _text);
    // A refused round ("2"): the message the server names, with the time left.
    void ShowRefusedRound(const std::string& _text);

    // Number of groups of four for the entries now held.
    int GroupCount() const;

    void BindOps() override;
};

}  // namespace stylist
