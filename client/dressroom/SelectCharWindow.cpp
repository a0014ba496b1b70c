#include "client/dressroom/SelectCharWindow.h"

#include <cmath>
#include <optional>

#include "base/Log.h"
#include "client/ads/VideoRewardAds.h"
#include "client/app/FileIO.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/SFXManager.h"
#include "client/capture/CaptureWindow.h"
#include "client/contest/ContestRankingWindow.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/UIRoot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/options/PauseWindow.h"
#include "client/town/TownWindow.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "tables/CategoryTable.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

void SelectCharWindow::BindOps() {
    ops.On("InitGUI", [this] { InitGUI(); });
    ops.On("OpenWindow", [this] { OpenWindow(); });
    ops.On("CloseWindow", [this] { CloseWindow(); });
    ops.On("ClickDeckBtn", [this] { ClickDeckBtn(); });
    ops.On("ClickSaveBtn", [this] { ClickSaveBtn(); });
    ops.On("ClickSaveDeck", [this] { ClickSaveDeck(); });
    ops.On("ClickContestRankingBtn", [this] { ClickContestRankingBtn(); });
    ops.On("ClickUploadContestBtn", [this] { ClickUploadContestBtn(); });
    ops.On("ClickCaptureBtn", [this] { ClickCaptureBtn(); });
    ops.On("ClickShowAdsBtn", [this] { ClickShowAdsBtn(); });
    ops.On("ClickAlbaBtn", [this] { ClickAlbaBtn(); });
    ops.On("ClickDateBtn", [this] { ClickDateBtn(); });
    ops.On("ClickHelpBtn", [this] { ClickHelpBtn(); });
    ops.On("ClickOptionBtn", [this] { ClickOptionBtn(); });
    ops.On("ClickTown", [this] { ClickTown(); });
    ops.On("ClickResetBtn", [this] { ClickResetBtn(); });
    ops.On("ClickTalkBtn", [this] { ClickTalkBtn(); });
    ops.On("ClickPreviewBtn", [this] { ClickPreviewBtn(); });
    ops.On("ClickVote", [this] { ClickVote(); });
    ops.On("ClickMail", [this] { ClickMail(); });
    ops.On("UpdateItemList", [this] { UpdateItemList(); });
    ops.On("SaveCurCostumeState", [this] { SaveCurCostumeState(); });
    ops.On("REQ_buyitem", [this] { StartStep(REQ_buyitem()); });
    ops.On("REQ_adsreward", [this] { StartStep(REQ_adsreward()); });
    ops.On("REQ_savecostume", [this] { StartStep(REQ_savecostume()); });
    ops.On("REQ_uploadcontest", [this] { StartStep(REQ_uploadcontest()); });
}

void SelectCharWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_EmptySlot", m_EmptySlot);
    binder.Field("m_UIRoot2", m_UIRoot2);
    binder.Field("m_UploadLockLeftTimeLabel", m_UploadLockLeftTimeLabel);
    binder.Field("m_VoteLockLeftTimeLabel", m_VoteLockLeftTimeLabel);
}

void SelectCharWindow::InitGUI() {
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_CharSlot = M::FindInID<CharSlot>(kCharSlotId);

    m_SlotList_R.Bind({kTabScrollId, kTabGridId, kTabPrefabId}, "dressing room tabs");
    m_SlotList_L.Bind({kLeftScrollId, kLeftGridId, kLeftPrefabId}, "dressing room left list");
    m_SlotList_Color.Bind({kColorScrollId, kColorGridId, kColorPrefabId}, "dressing room sub-tabs");
    m_SlotList2.Bind({kItemScrollId, kItemGridId, kItemPrefabId}, "dressing room items");

    for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot)
        m_iDefaultIndex[static_cast<std::size_t>(slot)] = DeckInfo::DefaultFor(slot);

    m_UIRoot = M::FindInID<engine::Node>(kUIRootId);
    m_AdsBtnRoot = M::FindInID<engine::Node>(kAdsBtnId);
    m_LeftTimeLabel = M::FindInID<engine::Label>(kLeftTimeLabelId);
    m_RealTimeLabel = M::FindInID<engine::Label>(kRealTimeLabelId);
    m_TalkRoot = M::FindInID<engine::Node>(kTalkRootId);

    M::SetButtonEvent(kDeckBtnId, this, "ClickDeckBtn");
    M::SetButtonEvent(kSaveBtnId, this, "ClickSaveBtn");
    M::SetButtonEvent(kContestBtnId, this, "ClickContestBtn");  // no such operation: does nothing
    M::SetButtonEvent(kContestRankingBtnId, this, "ClickContestRankingBtn");
    M::SetButtonEvent(kUploadContestBtnId, this, "ClickUploadContestBtn");
    M::SetButtonEvent(kCaptureBtnId, this, "ClickCaptureBtn");
    M::SetButtonEvent(kAdsBtnId, this, "ClickShowAdsBtn");
    M::SetButtonEvent(kAlbaBtnId, this, "ClickAlbaBtn");
    M::SetButtonEvent(kDateBtnId, this, "ClickDateBtn");
    M::SetButtonEvent(kHelpBtnId, this, "ClickHelpBtn");
    M::SetButtonEvent(kOptionBtnId, this, "ClickOptionBtn");
    M::SetButtonEvent(kTownBtnId, this, "ClickTown");
    M::SetButtonEvent(kResetBtnId, this, "ClickResetBtn");
    M::SetButtonEvent(kTalkBtnId, this, "ClickTalkBtn");
    M::SetButtonEvent(kPreviewBtnId, this, "ClickPreviewBtn");
    M::SetButtonEvent(kVoteBtnId, this, "ClickVote");
    M::SetButtonEvent(kMailBtnId, this, "ClickMail");

    ConnectOtherParts();
}

// The answers this window owns, the Yes of its confirmations and what a
// rewarded video pays for it.
void SelectCharWindow::ConnectOtherParts() {
    if (PHPServerLayer* link = Main::m_PHPServerLayer) {
        link->SetAnswerHandler("buyitem",
                               [this](const std::string& r, const std::string& t) { RES_buyitem(r, t); });
        link->SetAnswerHandler("adsreward",
                               [this](const std::string& r, const std::string& t) { RES_adsreward(r, t); });
        link->SetAnswerHandler("savecostume",
                               [this](const std::string& r, const std::string& t) { RES_savecostume(r, t); });
        link->SetAnswerHandler(
            "uploadcontest", [this](const std::string& r, const std::string& t) { RES_uploadcontest(r, t); });
    }
    if (MessageBoxManager* box = Main::m_MessageBoxManager) {
        box->SetYesAction(GameMessageType::BuyItem, [this] { StartStep(REQ_buyitem()); });
        box->SetYesAction(GameMessageType::SaveDeck, [this] { StartStep(REQ_savecostume()); });
        box->SetYesAction(GameMessageType::UploadContest, [this] { StartStep(REQ_uploadcontest()); });
    }
    if (VideoRewardAds* ads = Main::m_VideoRewardAds) {
        ads->m_OnBuyItem = [this] { return REQ_buyitem(); };
        ads->m_OnLobbyReward = [this] { return REQ_adsreward(); };
    }
}

void SelectCharWindow::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    UpdateItemTabList_R();
    if (Main::m_GameTableManager != nullptr) {
        CategoryTable* first = nullptr;
        for (const auto& cat : Main::m_GameTableManager->m_CAT) {
            if (cat != nullptr && cat->m_Index == kFirstCategoryIndex) {
                first = cat.get();
                break;
            }
        }
        if (first != nullptr) {
            ClickItemTab(first);
        } else {
            base::LogWarning("dressing room: no category with index ", kFirstCategoryIndex);
        }
    }
    SetChar(DeckInfo());
    LoadCurCostumeStateFile();
    if (m_FirstOpen) {
        m_FirstOpen = false;
        if (MailBoxWindow* mail = Main::m_MailBoxWindow) mail->StartStep(mail->REQ_GetMailList());
    }
}

void SelectCharWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void SelectCharWindow::ClickDeckBtn() {
    if (Main::m_DeckListWindow != nullptr) Main::m_DeckListWindow->OpenWindow();
}

void SelectCharWindow::ClickSaveBtn() {
    const std::size_t saved = Main::m_UserData != nullptr ? Main::m_UserData->m_DeckList.size() : 0;
    if (saved < static_cast<std::size_t>(kMaxDeckCount)) {
        QueueMessage(GameMessageType::SaveDeck, GameText(kTextSaveAsk));
    } else {
        QueueMessage(GameMessageType::NorMessage, GameText(kTextDeckFull));
    }
}

void SelectCharWindow::ClickSaveDeck() {
    StartStep(REQ_savecostume());
}

void SelectCharWindow::ClickContestRankingBtn() {
    if (Main::m_ContestRankingWindow != nullptr) Main::m_ContestRankingWindow->OpenWindow();
}

void SelectCharWindow::ClickUploadContestBtn() {
    if (Main::m_UserData == nullptr) return;
    if (SecondsUntil(Main::m_UserData->m_UploadLockEndTime) <= 0)
        QueueMessage(GameMessageType::UploadContest, GameText(kTextUploadAsk));
}

void SelectCharWindow::ClickCaptureBtn() {
    StartStep(Capture());
}

void SelectCharWindow::ClickShowAdsBtn() {
    QueueMessage(GameMessageType::ShowRewardAds, GameText(kTextAdsAsk));
}

void SelectCharWindow::ClickAlbaBtn() {
    if (Main::m_AlbaWindow != nullptr) Main::m_AlbaWindow->OpenWindow();
}

void SelectCharWindow::ClickHelpBtn() {
    if (Main::m_TutorialWindow != nullptr) Main::m_TutorialWindow->OpenWindow();
}

void SelectCharWindow::ClickOptionBtn() {
    if (Main::m_PauseWindow != nullptr) Main::m_PauseWindow->OpenWindow();
}

void SelectCharWindow::ClickTown() {
    CloseWindow();
    if (Main::m_TownWindow != nullptr) Main::m_TownWindow->OpenWindow();
}

void SelectCharWindow::ClickResetBtn() {
    m_CurDeckInfo.m_CostumeIndex = DeckInfo::Default().m_CostumeIndex;
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_CurDeckInfo);
}

void SelectCharWindow::ClickTalkBtn() {
    m_isShowTalkBox = !m_isShowTalkBox;
    if (m_TalkRoot != nullptr) m_TalkRoot->SetActive(m_isShowTalkBox);
}

void SelectCharWindow::ClickPreviewBtn() {
    if (Main::m_PreviewWindow != nullptr) Main::m_PreviewWindow->OpenWindow();
}

void SelectCharWindow::ClickVote() {
    if (Main::m_UserData == nullptr) return;
    if (SecondsUntil(Main::m_UserData->m_VoteLockEndTime) <= 0) {
        // The contest's own opening for a plain vote (its _VoteAds argument 0).
        if (Main::m_ContestWindow != nullptr) Main::m_ContestWindow->PreOpenWindow(0);
    } else {
        QueueMessage(GameMessageType::VoteAds, GameText(kTextVoteAdsAsk));
    }
}

void SelectCharWindow::ClickMail() {
    if (Main::m_MailBoxWindow != nullptr) Main::m_MailBoxWindow->OpenWindow();
}

int SelectCharWindow::CurSlot() const {
    if (m_pCurCAT == nullptr) return -1;
    const int slot = m_pCurCAT->m_Index;
    return slot >= 0 && slot < DeckInfo::kSlotCount ? slot : -1;
}

void SelectCharWindow::SetChar(const DeckInfo& deck) {
    m_CurDeckInfo.SetChar(deck.m_CostumeIndex);
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_CurDeckInfo);
}

void SelectCharWindow::ClickItem(ItemTable* item) {
    const int slot = CurSlot();
    if (slot >= 0) {
        ItemListSlot* last = m_LastClickItemSlot[static_cast<std::size_t>(slot)];
        if (last != nullptr && last->m_CheckObj != nullptr) last->m_CheckObj->SetActive(false);
    }
    if (item != nullptr && !CheckBuyState(*item)) return;
    if (slot < 0) {
        base::LogDebug("dressing room: no current category to dress");
        return;
    }
    if (item != nullptr) {
        m_CurDeckInfo.TryOn(slot, item->index);
    } else {
        m_CurDeckInfo.TakeOff(slot);
    }
    if (m_CharSlot != nullptr) m_CharSlot->UpdateCharCostume(m_CurDeckInfo);
    if (Main::m_SFXManager != nullptr) Main::m_SFXManager->PlaySound(SFXManager::kEquipSound);
    SaveCurCostumeState();
}

bool SelectCharWindow::CheckBuyState(ItemTable& item) {
    if (item.m_isBuy != 0) return true;
    switch (item.m_BuyType) {
        case ItemListSlot::kBuyEvent:
            QueueMessage(GameMessageType::NorMessage, GameText(kTextEventItem));
            return false;
        case ItemListSlot::kBuyJob:
            QueueMessage(GameMessageType::NorMessage, GameText(kTextAlbaItem));
            return false;
        case ItemListSlot::kBuyJewel: {
            const std::int64_t jewels = Main::m_UserData != nullptr ? Main::m_UserData->m_HaveJewel : 0;
            if (jewels < static_cast<std::int64_t>(item.m_isPrice)) {
                QueueMessage(GameMessageType::NorMessage, GameText(kTextNoJewel));
                return false;
            }
            m_pBuyItemTable = &item;
            QueueMessage(GameMessageType::BuyItem, engine::Format(GameText(kTextBuyAsk), item.m_isPrice),
                         item.index);
            return false;
        }
        case ItemListSlot::kBuyVideo:
            m_pBuyItemTable = &item;
            QueueMessage(GameMessageType::BuyItemAds, GameText(kTextBuyAdsAsk), item.index);
            return false;
        default:
            return true;
    }
}

std::string SelectCharWindow::GetCurDeckString() const {
    return m_CurDeckInfo.GetCostumeString();
}

void SelectCharWindow::SaveCurCostumeState() {
    if (Main::m_FileIO == nullptr) {
        base::LogWarning("dressing room: no local file storage; the outfit is not kept");
        return;
    }
    Main::m_FileIO->writeStringToFile(GetCurDeckString(), kCostumeStateFile);
}

void SelectCharWindow::LoadCurCostumeStateFile() {
    if (Main::m_FileIO == nullptr) return;
    const std::optional<std::string> text = Main::m_FileIO->readStringFromFile(kCostumeStateFile);
    if (!text || text->empty()) return;
    const std::string_view line = std::string_view(*text).substr(0, text->find('\n'));
    if (line.empty()) return;
    // A damaged line (a piece that is not an integer) is ignored: the
    // defaults hold and the next try-on writes a sound one.
    const std::optional<std::vector<int>> slots = DeckInfo::ParseStateLine(line);
    if (!slots) {
        base::LogWarning("dressing room: '", kCostumeStateFile, "' is damaged; keeping the outfit");
        return;
    }
    DeckInfo deck;
    deck.m_CostumeIndex = *slots;
    SetChar(deck);
}

void SelectCharWindow::Update() {
    const engine::Time* time = GetTime();
    const float dt = time != nullptr ? time->deltaTime : 0.0f;

    if (m_SlotList_Color.TickCountdown(dt)) {
        if (m_FirstColorTabOpen) {
            m_FirstColorTabOpen = false;
            if (m_SlotList_Color.ScrollView() != nullptr) m_SlotList_Color.ScrollView()->SetScrollValue(1.0f);
        }
        if (m_UpdateColorTabFirstTime) {
            m_UpdateColorTabFirstTime = false;
            UpdateColorTabList();
        }
    }
    m_SlotList_R.Tick(dt);
    m_SlotList2.Tick(dt);
    UpdateClocks(dt);
}

void SelectCharWindow::UpdateClocks(float dt) {
    const UserData* user = Main::m_UserData;
    fUpdateAlbaTime -= dt;
    if (fUpdateAlbaTime < 0.0f) {
        fUpdateAlbaTime = 1.0f;
        if (user == nullptr || user->m_AlbaIndex == -1) {
            SetText(m_LeftTimeLabel, "");
        } else {
            const std::int64_t left = SecondsUntil(user->m_AlbaEndTime);
            SetText(m_LeftTimeLabel, left <= 0 ? GameText(kTextAlbaDone) : CountdownText(left));
        }
    }
    fUpdateUploadTime -= dt;
    if (fUpdateUploadTime < 0.0f) {
        fUpdateUploadTime = 1.0f;
        UpdateLockLabel(m_UploadLockLeftTimeLabel, user != nullptr ? user->m_UploadLockEndTime : 0);
    }
    fUpdateVoteTime -= dt;
    if (fUpdateVoteTime < 0.0f) {
        fUpdateVoteTime = 1.0f;
        UpdateLockLabel(m_VoteLockLeftTimeLabel, user != nullptr ? user->m_VoteLockEndTime : 0);
    }
    fUpdateRealTime -= dt;
    if (fUpdateRealTime < 0.0f) {
        fUpdateRealTime = 1.0f;
        SetText(m_RealTimeLabel, KoreaClockText(Main::m_ServerTime));
    }
}

void SelectCharWindow::UpdateLockLabel(engine::Label* label, std::int64_t endTime) {
    const std::int64_t left = SecondsUntil(endTime);
    SetText(label, left <= 0 ? std::string() : CountdownText(left));
}

engine::Step SelectCharWindow::Capture() {
    if (m_UIRoot != nullptr) m_UIRoot->SetActive(false);
    if (m_CharSlot != nullptr) m_CharSlot->node().localPosition = {0.0f, 100.0f};
    if (m_UIRoot2 != nullptr) m_UIRoot2->scalingStyle = UIRoot::kFlexible;
    co_await engine::WaitForSeconds(kCaptureWaitSeconds);
    if (Main::m_CaptureWindow != nullptr) Main::m_CaptureWindow->CaptureScreen();
    co_await engine::WaitForSeconds(kCaptureWaitSeconds);
    if (m_UIRoot != nullptr) m_UIRoot->SetActive(true);
    if (m_CharSlot != nullptr) m_CharSlot->node().localPosition = {0.0f, 158.0f};
    if (m_UIRoot2 != nullptr) m_UIRoot2->scalingStyle = UIRoot::kConstrained;
    if (Main::m_CaptureWindow != nullptr) Main::m_CaptureWindow->OpenWindow();
    co_await engine::NextFrame{};
}

}  // namespace stylist
