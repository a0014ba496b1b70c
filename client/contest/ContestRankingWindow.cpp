#include "client/contest/ContestRankingWindow.h"

#include <utility>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestSlot.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "tables/GameTableManager.h"

namespace stylist {

void ContestRankingWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
    ops.On("REQ_contestranking", [this] { RequestRanking(); });
}

void ContestRankingWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    for (int k = 0; k < kLineCount; ++k) {
        m_RankingSlot[static_cast<std::size_t>(k)] = M::FindInID<ContestRankingListSlot>(kFirstLineId + k);
    }
    m_RewardItemSlot = M::FindInID<ItemListSlot>(kRewardItemSlotId);
    M::SetButtonEvent(kCloseBtnId, this, "CloseWindow");
    if (Main::m_PHPServerLayer != nullptr)
        Main::m_PHPServerLayer->SetAnswerHandler(
            "contestranking",
            [this](const std::string& r, const std::string& t) { RES_contestranking(r, t); });
}

void ContestRankingWindow::OpenWindow() {
    RequestRanking();
    // The last ranking received shows until the answer arrives.
    UpdateWindow();
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
}

void ContestRankingWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void ContestRankingWindow::RequestRanking() {
    StartStep(REQ_contestranking());
}

void ContestRankingWindow::UpdateWindow() {
    for (ContestRankingListSlot* line : m_RankingSlot) {
        if (line != nullptr) line->node().SetActive(false);
    }
    for (std::size_t k = 0; k < m_RankingSlot.size() && k < m_RankingList.size(); ++k) {
        ContestRankingListSlot* line = m_RankingSlot[k];
        if (line == nullptr) continue;
        line->SetData(m_RankingList[k]);
        line->node().SetActive(true);
    }
    const int prize = Main::m_UserData != nullptr ? Main::m_UserData->m_ContestRewardIndex : -1;
    ItemTable* item =
        Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ITM_Table(prize) : nullptr;
    if (item != nullptr && m_RewardItemSlot != nullptr) m_RewardItemSlot->SetData(item);
}

engine::Step ContestRankingWindow::REQ_contestranking() {
    if (Main::m_PHPServerLayer == nullptr) return {};
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    return Main::m_PHPServerLayer->Request("contestranking", std::move(fields));
}

void ContestRankingWindow::RES_contestranking(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kBattleName);
    m_RankingList.clear();
    int place = 0;
    AnswerRecord::ForEach("contestranking", _text, [this, &place](AnswerRecord& record) {
        // The place is the record's position, bad records included, so a
        // skipped record does not move the others up.
        ++place;
        DeckInfo entry;
        entry.m_iRanking = place;
        entry.m_UserName = record.Text(0);
        const std::string costume = record.Text(1);
        entry.m_iLikeCnt = record.Int(2);
        if (!record.Ok()) return;
        std::optional<std::vector<int>> slots = DeckInfo::ReadCostumeString(costume);
        if (!slots) {
            base::LogWarning("contestranking: place ", place,
                             " has a costume that is not a list of integers; record skipped");
            return;
        }
        entry.m_CostumeIndex = std::move(*slots);
        if (place == 1) {
            if (ContestSlot* town = GUI_IDManager::FindInID<ContestSlot>(kTownFirstPlaceId))
                town->SetData(entry);
        }
        m_RankingList.push_back(std::move(entry));
    });
    UpdateWindow();
}

}  // namespace stylist
