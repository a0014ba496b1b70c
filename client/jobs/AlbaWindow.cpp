/*
 * Lists the job table and carries out the exchange with the server that starts and ends a job. A
 * slot's click passes the step made by REQ_startalba or REQ_endalba to StartStep; the answer comes
 * back through the handlers registered in InitGUI, and RES_startalba or RES_endalba writes it to
 * the user data and redraws the board. The user data is the shared state: the slots read the
 * running job and its end time from it. InitGUI must run before the window is opened or an answer
 * is expected.
 */
#include "client/jobs/AlbaWindow.h"

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/app/AnswerResult.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/jobs/AlbaSlot.h"
#include "client/mail/GrantedItem.h"
#include "client/net/AnswerRecord.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tables/AlbaTable.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

// Plain functions: GCC 12 rejects a braced record inside a coroutine body.
engine::Step SendStartAlba(int albaIndex) {
    // Uses the server layer without a check, because REQ_startalba has already tested it.
    return Main::m_PHPServerLayer->Request(
        "startalba",
        protocol::Record{{"UserID", SignedInUserId()}, {"AlbaIndex", std::to_string(albaIndex)}});
}

engine::Step SendEndAlba(bool x2) {
    // The job to collect is read from the user data when the request is made, so it must be sent
    // before RES_endalba resets the index to -1.
    const int running = Main::m_UserData != nullptr ? Main::m_UserData->m_AlbaIndex : -1;
    return Main::m_PHPServerLayer->Request("endalba", protocol::Record{{"UserID", SignedInUserId()},
                                                                       {"AlbaIndex", std::to_string(running)},
                                                                       {"x2", x2 ? "1" : "0"}});
}

}  // namespace

void AlbaWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
}

void AlbaWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_SlotList.Bind(ListIds{kScrollId, kGridId, kPrefabId}, "jobs");
    m_AlbaCntLabel = M::FindInID<engine::Label>(kAlbaCntLabelId);
    M::SetButtonEvent(kCloseBtnId, this, "CloseWindow");

    // The server layer has to exist by the first call, since m_InitGUI is already set and a later
    // call would not register the handlers. They capture this, so the window must outlive their
    // use.
    if (Main::m_PHPServerLayer != nullptr) {
        Main::m_PHPServerLayer->SetAnswerHandler(
            "startalba", [this](const std::string& r, const std::string& t) { RES_startalba(r, t); });
        Main::m_PHPServerLayer->SetAnswerHandler(
            "endalba", [this](const std::string& r, const std::string& t) { RES_endalba(r, t); });
    }
    // The video collection pays through here once the video has been watched.
    if (Main::m_VideoRewardAds != nullptr)
        Main::m_VideoRewardAds->m_OnAlbaReward = [this] { return REQ_endalba(true); };
}

void AlbaWindow::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    // Set before the fill, because the running job's slot skips its countdown while the board is
    // not visible.
    m_isVisible = true;
    UpdateWindow();
}

void AlbaWindow::Update() {
    // The roll comes first in the condition so that the count is also kept current while the
    // window is closed. A redraw is needed only when the count changed and the board can be seen.
    if (RollTodayAlbaCnt() && m_isVisible) UpdateWindow();
}

bool AlbaWindow::RollTodayAlbaCnt() {
    UserData* user = Main::m_UserData;
    if (user == nullptr || user->m_ID.empty()) return false;
    // The server counts the day's jobs per server day; a game left open over
    // the day's turn starts the new day at none, as the server does.
    const std::int64_t today = ServerDay(Main::m_ServerTime);
    // A day equal to or before the stored one changes nothing, so a clock that steps back cannot
    // clear the count. With day 100 stored and a count of 4, day 101 stores 101, clears the count
    // and returns true; the next call returns false.
    if (today <= user->m_TodayAlbaDay) return false;
    user->m_TodayAlbaDay = today;
    // The new day is already stored here, so a count of 0 moves on to it without causing a redraw.
    if (user->m_TodayAlbaCnt == 0) return false;
    user->m_TodayAlbaCnt = 0;
    return true;
}

void AlbaWindow::UpdateWindow() {
    // Must come before the label is written, so that it shows the new day's count.
    RollTodayAlbaCnt();
    UpdateItemList();
    const int today = Main::m_UserData != nullptr ? Main::m_UserData->m_TodayAlbaCnt : 0;
    if (m_AlbaCntLabel != nullptr)
        m_AlbaCntLabel->SetText(engine::Format(GameText(kTextDailyCount), today, AlbaSlot::kDailyLimit));
}

void AlbaWindow::CloseWindow() {
    m_isVisible = false;
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
}

void AlbaWindow::ClearList() {
    m_SlotList.Clear();
}

AlbaSlot* AlbaWindow::GetEmptySlot() {
    return m_SlotList.Get();
}

// Rebuilds the whole list, which also gives each slot the current lock and running state.
void AlbaWindow::UpdateItemList() {
    ClearList();
    if (Main::m_GameTableManager != nullptr) {
        int position = 0;
        for (const auto& job : Main::m_GameTableManager->m_ALB) {
            // Empty entries are skipped without using up a position, so the names stay
            // consecutive: a job, an empty entry and another job give "0" and "1".
            if (!job) continue;
            AlbaSlot* slot = GetEmptySlot();
            if (slot == nullptr) break;
            slot->node().SetName(std::to_string(position++));
            slot->SetData(job.get());
        }
    }
    // The layout runs once, after all slots are in place.
    m_SlotList.Reposition();
}

engine::Step AlbaWindow::REQ_startalba(int AlbaIndex) {
    // Without a server layer the caller gets an empty step and no request goes out.
    if (Main::m_PHPServerLayer == nullptr) return {};
    return SendStartAlba(AlbaIndex);
}

engine::Step AlbaWindow::REQ_endalba(bool x2) {
    if (Main::m_PHPServerLayer == nullptr) return {};
    return SendEndAlba(x2);
}

void AlbaWindow::RES_startalba(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("startalba", _text, [](AnswerRecord& record) {
        const int index = record.Int(1);
        const int endTime = record.Int(2);
        const int today = record.Int(3);
        // All fields are read before the record is checked, so a malformed answer changes nothing
        // in the user data.
        if (!record.Ok() || Main::m_UserData == nullptr) return;
        Main::m_UserData->m_AlbaIndex = index;
        Main::m_UserData->m_AlbaEndTime = static_cast<std::int64_t>(endTime);
        Main::m_UserData->m_TodayAlbaCnt = today;
        // The count is stamped with its day. Without this, the roll in UpdateWindow below could
        // take it for an older day's count and set it back to 0.
        Main::m_UserData->m_TodayAlbaDay = ServerDay(Main::m_ServerTime);
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kEquipSound);
    });
    // The redraw runs once after the records and turns the started job's slot to its countdown.
    UpdateWindow();
}

void AlbaWindow::RES_endalba(const std::string& _Result, const std::string& _text) {
    if (!AcceptAnswer(_Result)) return;
    AnswerRecord::ForEach("endalba", _text, [this](AnswerRecord& record) {
        const int job = record.Int(1);
        const int count = record.Int(2);
        const std::int64_t jewels = record.Int64(3);
        const int paid = record.Int(4);
        const int item = record.Int(5);
        if (!record.Ok()) return;
        if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kRewardSound);
        AlbaTable* alba =
            Main::m_GameTableManager != nullptr ? Main::m_GameTableManager->Find_ALB_Table(job) : nullptr;
        if (alba != nullptr) {
            // The counter goes into the table row, where the slots and the job pop-up read it, so
            // it has to be written before the board is filled again.
            alba->m_iCnt = count;
        } else {
            base::LogWarning("endalba: no job ", job, " in the job table; its counter is not shown");
        }
        if (Main::m_UserData != nullptr) Main::m_UserData->SetJewel(jewels);
        // An item of -1 means that this collection brought no item.
        if (item != -1) {
            MarkItemGranted(item);
            QueueMessage(GameText(kTextItemGranted), item);
        }
        if (Main::m_UserData != nullptr) {
            // The board must be idle again before OpenWindow below; otherwise the slots would be
            // filled as if the collected job were still running.
            Main::m_UserData->m_AlbaIndex = -1;
            Main::m_UserData->m_AlbaEndTime = 0;
        }
        CloseWindow();
        // Opening again refills every slot and the daily count. It also leaves the board showing
        // if it had been closed before the answer came.
        OpenWindow();
        QueueMessage(engine::Format(GameText(kTextPaid), paid));
    });
}

}  // namespace stylist
