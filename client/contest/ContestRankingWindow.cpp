/*
 * Requests the contest ranking from the server, keeps the last accepted answer and paints it on
 * the ranking window and on the town's first-place card. RequestRanking sends the request; the
 * answer comes back through the handler that InitGUI registers, so InitGUI has to run before the
 * first request. RES_contestranking rebuilds the list and the season, then refreshes the town card
 * and the window from them. It does so whether or not the window is open, and m_isVisible decides
 * only the sound.
 */
#include "client/contest/ContestRankingWindow.h"

#include <utility>

#include "base/Log.h"
#include "client/app/AnswerResult.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/contest/ContestRankingListSlot.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/TimeLeftText.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/GameTableManager.h"

namespace stylist {

void ContestRankingWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
    ops.On("REQ_contestranking", [this] { RequestRanking(); });
}

void ContestRankingWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_SeasonLabel", m_SeasonLabel);
    binder.Field("m_EmptyLabel", m_EmptyLabel);
}

// The flag makes this a one-time setup: a later call neither looks the widgets up again nor
// registers the handler again. The pointers found here are tested for null wherever they are used.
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
    // RES_contestranking reads this flag, so an answer that comes while the window is closed
    // updates the data without the fanfare.
    m_isVisible = true;
}

void ContestRankingWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void ContestRankingWindow::RequestRanking() {
    StartStep(REQ_contestranking());
}

// Repaints from the members alone and sends nothing, so it may run at any time after InitGUI,
// before the first answer too.
void ContestRankingWindow::UpdateWindow() {
    // Every line is hidden first, so a list shorter than the last one leaves no old row behind.
    // With two entries, the third line stays hidden.
    for (ContestRankingListSlot* line : m_RankingSlot) {
        if (line != nullptr) line->node().SetActive(false);
    }
    for (std::size_t k = 0; k < m_RankingSlot.size() && k < m_RankingList.size(); ++k) {
        ContestRankingListSlot* line = m_RankingSlot[k];
        if (line == nullptr) continue;
        line->SetData(m_RankingList[k]);
        line->node().SetActive(true);
    }
    // Season 0 means no season is known, and the line is hidden instead of showing a zero. The
    // time left is worked out at each repaint and does not tick by itself.
    if (m_SeasonLabel != nullptr) {
        m_SeasonLabel->node().SetActive(m_iSeason > 0);
        if (m_iSeason > 0)
            m_SeasonLabel->SetText(engine::Format(GameText(kTextSeason), m_iSeason,
                                                  TimeLeftText(SecondsUntil(m_SeasonEndTime))));
    }
    if (m_EmptyLabel != nullptr) {
        // An empty list alone is not enough: before the first accepted answer the list is empty
        // too, and the text would then claim something the server has not said.
        m_EmptyLabel->node().SetActive(m_HasAnswer && m_RankingList.empty());
        m_EmptyLabel->SetText(GameText(kTextNoEntries));
    }
    // Without user data the lookup goes out with -1. When no item is found, the reward slot keeps
    // what it showed before.
    const int prize = Main::m_UserData != nullptr ? Main::m_UserData->m_ContestRewardIndex : -1;
    ItemTable* item =
        Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ITM_Table(prize) : nullptr;
    if (item != nullptr && m_RewardItemSlot != nullptr) m_RewardItemSlot->SetData(item);
}

engine::Step ContestRankingWindow::REQ_contestranking() {
    // With no server layer the step is empty: nothing is sent, and the last ranking stays.
    if (Main::m_PHPServerLayer == nullptr) return {};
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    return Main::m_PHPServerLayer->Request("contestranking", std::move(fields));
}

void ContestRankingWindow::RES_contestranking(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    // The fanfare is for the ranking on the screen, not for the town's
    // quiet fetch of its leader.
    if (m_isVisible && Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kBattleName);
    // The old list goes only after the answer was accepted, so a refused answer leaves the last
    // ranking on show.
    m_RankingList.clear();
    m_HasAnswer = true;
    int place = 0;
    DeckInfo winner;
    int winnerSeason = 0;
    AnswerRecord::ForEach("contestranking", _text, [&](AnswerRecord& record) {
        // The place is the record's position, bad records included, so a
        // skipped record does not move the others up.
        ++place;
        // Fields after the first three come from newer servers: the season, its
        // end and the house mark on every record; the last finished season's
        // winner on the first.
        if (record.FieldCount() >= 6) {
            // Both values are parsed into locals and stored together, so the season never gets
            // paired with another season's end. If either fails, the earlier pair stays; among
            // several good records the last one wins.
            int season = 0;
            std::int64_t end = 0;
            if (AnswerRecord::ParseInt(record.Text(3), season) &&
                AnswerRecord::ParseInt64(record.Text(4), end)) {
                m_iSeason = season;
                m_SeasonEndTime = end;
            }
        }
        // The winner is kept outside the callback and read before the entry is checked, so it
        // survives when the first record itself is skipped, as with the "-" of a season without
        // entries.
        if (place == 1 && record.FieldCount() >= 10) {
            const std::optional<std::vector<int>> slots = DeckInfo::ReadCostumeString(record.Text(8));
            winner.m_iRanking = 1;
            winner.m_UserName = record.Text(7);
            if (AnswerRecord::ParseInt(record.Text(6), winnerSeason) &&
                AnswerRecord::ParseInt(record.Text(9), winner.m_iLikeCnt) && slots && !slots->empty()) {
                winner.m_CostumeIndex = *slots;
            } else {
                // winnerSeason doubles as the sign that the winner is usable. ParseInt may already
                // have filled it when the likes or the costume turn out bad, so it is set back to
                // 0.
                winnerSeason = 0;
            }
        }
        DeckInfo entry;
        // With three records of which the second is bad, the list holds places 1 and 3, and these
        // fill the first two lines of the window.
        entry.m_iRanking = place;
        entry.m_UserName = record.Text(0);
        const std::string costume = record.Text(1);
        entry.m_iLikeCnt = record.Int(2);
        if (record.FieldCount() >= 6) entry.m_isHouse = record.Text(5) == "1";
        if (!record.Ok()) return;
        std::optional<std::vector<int>> slots = DeckInfo::ReadCostumeString(costume);
        if (!slots) {
            // "-" stands for a season that has no entries yet.
            if (costume != "-")
                base::LogWarning("contestranking: place ", place,
                                 " has a costume that is not a list of integers; record skipped");
            return;
        }
        entry.m_CostumeIndex = std::move(*slots);
        m_RankingList.push_back(std::move(entry));
    });
    // This comes after the loop because the card may fall back on the list's first entry and the
    // season just read.
    UpdateTownCard(winnerSeason > 0 ? &winner : nullptr, winnerSeason);
    UpdateWindow();
}

// A null winner means there is no usable finished season. The fallback checks for place 1 because
// a skipped first record would leave the runner-up at the front of the list. The winner is a local
// of the caller, which is fine here since ContestSlot::SetData copies it.
void ContestRankingWindow::UpdateTownCard(const DeckInfo* winner, int winnerSeason) {
    ContestSlot* town = GUI_IDManager::FindInID<ContestSlot>(kTownFirstPlaceId);
    if (town == nullptr) return;
    if (winner != nullptr) {
        town->SetData(*winner);
        town->SetCaption(engine::Format(GameText(kTextTownWinner), winnerSeason));
        return;
    }
    // No season has finished: the leader now, if there is one; else the card stays as it was.
    if (m_RankingList.empty() || m_RankingList.front().m_iRanking != 1) return;
    town->SetData(m_RankingList.front());
    // Without a season the caption is set to an empty text, which also removes one left from an
    // earlier answer.
    town->SetCaption(m_iSeason > 0 ? engine::Format(GameText(kTextTownLeader), m_iSeason) : std::string());
}

}  // namespace stylist
