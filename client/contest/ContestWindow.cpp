/*
 * Runs a voting round: fetch the entries, show them four at a time, send one vote per group and
 * close after the last group. PreOpenWindow empties the list and sends the request; the answer
 * refills the list and calls OpenWindow, which shows page 0. A vote in a slot comes back to
 * ClickVote, which sends it and turns the page at once, so the vote's answer may arrive when a
 * later group is on show or the window has closed. InitGUI has to run first, as it finds the
 * widgets and registers both answer handlers.
 */
#include "client/contest/ContestWindow.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/app/AnswerResult.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "client/contest/ContestSlot.h"
#include "client/contest/TimeLeftText.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {

void ContestWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    // The dressing room's vote button when the vote lock has ended.
    ops.On("PreOpenWindow", [this] { PreOpenWindow(0); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
}

// Only the first call does anything; the flag keeps the handlers and the video callback from being
// set again.
void ContestWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_ContestCntLabel = M::FindInID<engine::Label>(kContestCntLabelId);
    for (int k = 0; k < kSlotCount; ++k) {
        m_ContestSlotList[static_cast<std::size_t>(k)] = M::FindInID<ContestSlot>(kFirstSlotId + k);
    }
    if (Main::m_PHPServerLayer != nullptr) {
        Main::m_PHPServerLayer->SetAnswerHandler(
            "getcontestcostume",
            [this](const std::string& r, const std::string& t) { RES_getcontestcostume(r, t); });
        Main::m_PHPServerLayer->SetAnswerHandler(
            "contestvote", [this](const std::string& r, const std::string& t) { RES_contestvote(r, t); });
    }
    // The extra vote after a rewarded video.
    if (Main::m_VideoRewardAds != nullptr) Main::m_VideoRewardAds->m_OnVoteAds = [this] { PreOpenWindow(1); };
}

// The list is emptied here because RES_getcontestcostume only appends; without this a new round
// would start with the entries of the last one. A _VoteAds of 1 asks for the extra vote, any other
// value is sent as "0".
void ContestWindow::PreOpenWindow(int _VoteAds) {
    m_ContestList.clear();
    StartStep(REQ_getcontestcostume(_VoteAds));
}

void ContestWindow::OpenWindow() {
    // Reached when the answer held no usable entry. The player gets a message, and the panel and
    // the music stay as they are.
    if (m_ContestList.empty()) {
        QueueMessage(GameText(kTextNoEntries));
        return;
    }
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_iPage = 0;
    m_isVisible = true;
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kContestMusic);
    UpdateContestList(0);
}

// Also called by UpdateContestList when the groups run out. The music changes only if the window
// was open, so closing it twice does not start the room's music again.
void ContestWindow::CloseWindow() {
    // Back in the room, the room's music.
    if (m_isVisible && Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(Stage::kTitleMusic);
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

// Four entries give 1.999, cut to 1; five give 2.249, cut to 2; an empty list gives 0.
int ContestWindow::GroupCount() const {
    // The entry count over four, rounded up, computed as the texts expect it.
    return static_cast<int>(static_cast<float>(m_ContestList.size()) * 0.25f + 0.999f);
}

// Pages count from 0, so the progress text gets the number of groups already done. With six
// entries, page 0 shows four, page 1 shows two with the other slots hidden, and page 2 is empty
// and closes the window.
void ContestWindow::UpdateContestList(int _iPage) {
    if (m_ContestCntLabel != nullptr)
        m_ContestCntLabel->SetText(engine::Format(GameText(kTextProgress), _iPage, GroupCount()));
    for (ContestSlot* slot : m_ContestSlotList) {
        if (slot != nullptr) slot->node().SetActive(false);
    }

    // A negative page starts at the end of the list, so its group is empty and the window closes,
    // just as it does past the last page.
    const std::size_t first =
        _iPage >= 0 ? static_cast<std::size_t>(_iPage) * kSlotCount : m_ContestList.size();
    // These point into m_ContestList, so the ranks set below land in the entries themselves. The
    // list must not grow or shrink while they are in use.
    std::vector<DeckInfo*> group;
    for (std::size_t i = first; i < m_ContestList.size() && group.size() < kSlotCount; ++i) {
        group.push_back(&m_ContestList[i]);
    }
    if (group.empty()) {
        CloseWindow();
        return;
    }

    // Ranks follow the likes (ties keep list order); the slots keep list order.
    // The ranks are set before the slots take their copies, so a vote sends them.
    std::vector<DeckInfo*> sorted = group;
    // Likes of 5, 9, 9 and 2 get the ranks 3, 1, 2 and 4: the first of the two nines in the list
    // takes the better rank.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DeckInfo* a, const DeckInfo* b) { return VoteSort(*a, *b) < 0; });
    for (std::size_t r = 0; r < sorted.size(); ++r) sorted[r]->m_ivoterank = static_cast<int>(r) + 1;

    for (std::size_t k = 0; k < group.size(); ++k) {
        ContestSlot* slot = m_ContestSlotList[k];
        if (slot == nullptr) continue;
        slot->node().SetActive(true);
        slot->SetData(*group[k]);
    }
}

// Compares in three ways for descending likes: negative puts p1 first. Equal likes return 0, which
// leaves the order to the stable sort.
int ContestWindow::VoteSort(const DeckInfo& p1, const DeckInfo& p2) {
    if (p1.m_iLikeCnt < p2.m_iLikeCnt) return 1;
    if (p1.m_iLikeCnt > p2.m_iLikeCnt) return -1;
    return 0;
}

void ContestWindow::ClickVote(const DeckInfo& _pDeckInfo) {
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kVoteSound);
    // The vote must be sent before the page turns. _pDeckInfo refers to the pressed slot's own
    // copy, and UpdateContestList puts the next group's entry there, so nothing may read it after
    // that call.
    StartStep(REQ_contestvote(_pDeckInfo.m_id, _pDeckInfo.m_UserID, _pDeckInfo.m_ivoterank));
    // Moves on without waiting for the answer; after the last group this closes.
    ++m_iPage;
    UpdateContestList(m_iPage);
}

engine::Step ContestWindow::REQ_getcontestcostume(int _VoteAds) {
    if (Main::m_PHPServerLayer == nullptr) return {};
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    fields.Set("VoteAds", _VoteAds == 1 ? "1" : "0");
    return Main::m_PHPServerLayer->Request("getcontestcostume", std::move(fields));
}

engine::Step ContestWindow::REQ_contestvote(int _voteid, const std::string& _voteUserID, int _voterank) {
    if (Main::m_PHPServerLayer == nullptr) return {};
    protocol::Record fields;
    fields.Set("UserID", SignedInUserId());
    fields.Set("voteid", std::to_string(_voteid));
    fields.Set("voteUserID", _voteUserID);
    fields.Set("voterank", std::to_string(_voterank));
    return Main::m_PHPServerLayer->Request("contestvote", std::move(fields));
}

// A "nothing" result is handled before AcceptAnswer because here it means a refused round, whose
// text names the reason and the wait.
void ContestWindow::RES_getcontestcostume(const std::string& _Result, const std::string& _text) {
    if (_Result == kResultNothing) {
        ShowRefusedRound(_text);
        return;
    }
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("getcontestcostume", _text, [this](AnswerRecord& record) {
        DeckInfo entry;
        entry.m_id = record.Int(0);
        entry.m_UserName = record.Text(1);
        const std::string costume = record.Text(2);
        entry.m_UserID = record.Text(3);
        entry.m_iLikeCnt = record.Int(4);
        // Checked once, after all the fields were read. A bad record is dropped alone and the
        // others still make up the round.
        if (!record.Ok()) return;
        std::optional<std::vector<int>> slots = DeckInfo::ReadCostumeString(costume);
        if (!slots) {
            base::LogWarning("getcontestcostume: entry ", entry.m_id,
                             " has a costume that is not a list of integers; record skipped");
            return;
        }
        entry.m_CostumeIndex = std::move(*slots);
        m_ContestList.push_back(std::move(entry));
    });
    // Called once the whole answer is read, since the page and the group count depend on the full
    // list.
    OpenWindow();
}

void ContestWindow::ShowRefusedRound(const std::string& _text) {
    // The server names the text and the wait; a server that names neither refused for the vote lock.
    int code = kTextVoteLock;
    // The fallback wait comes from the lock that the last vote's answer stored. A lock that has
    // already ended counts as 0.
    std::int64_t wait =
        Main::m_UserData != nullptr ? std::max(0, SecondsUntil(Main::m_UserData->m_VoteLockEndTime)) : 0;
    AnswerRecord::ForEach("getcontestcostume", _text, [&](AnswerRecord& record) {
        const int named = record.Int(0);
        const std::int64_t seconds = record.Int64(1);
        if (!record.Ok()) return;
        // The code and the wait change together, only when both fields were read well; otherwise
        // the vote lock text and its wait stand.
        code = named;
        wait = seconds;
    });
    QueueMessage(engine::Format(GameText(code), TimeLeftText(wait)));
}

void ContestWindow::RES_contestvote(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("contestvote", _text, [](AnswerRecord& record) {
        const int jewels = record.Int(1);
        const int lockEnd = record.Int(2);
        const int code = record.Int(3);
        // The jewels, the lock and the message are used only when all three fields were read well,
        // so a bad record changes nothing.
        if (!record.Ok()) return;
        if (Main::m_UserData != nullptr) {
            Main::m_UserData->SetJewel(static_cast<std::int64_t>(jewels));
            Main::m_UserData->m_VoteLockEndTime = static_cast<std::int64_t>(lockEnd);
        }
        // The vote's result gets a short fanfare.
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kBattleName);
        // The code is an offset from the base text: code 2 shows text 134.
        QueueMessage(GameText(kTextVoteResultBase + code));
    });
}

}  // namespace stylist
