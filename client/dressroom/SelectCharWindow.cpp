/*
 * Runs the dressing room screen: it opens the tabs and lists, passes button presses on to other
 * windows or to the outfit editor, and redraws the heroine when the editor reports a change. A
 * press that alters the outfit does not touch the figure itself; the result comes back through
 * OnOutfitChange. Saving and entering a contest first queue a question, whose Yes starts the
 * server request. InitGUI has to run before the window is used, since it finds the widgets and
 * subscribes to the editor. Update then drives the list timers, the clocks and the undo keys.
 */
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
#include "client/contest/TimeLeftText.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/UIRoot.h"
#include "client/jobs/AlbaWindow.h"
#include "client/mail/MailBoxWindow.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "client/options/PauseWindow.h"
#include "client/town/TownWindow.h"
#include "client/tutorial/TutorialWindow.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "tables/CategoryTable.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

// Lets callers pass a label the layout does not have; the text is then dropped.
void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

// A finger could press the button at its centre now (shown, enabled, not
// covered by a window above).
bool Reachable(engine::Button* button) {
    if (button == nullptr || !button->node().ActiveInHierarchy() || !button->IsInteractable()) return false;
    // The hit test has to start at the top of the tree: begun at the button's own node, it could
    // not see a window in another branch that covers the button.
    engine::Node* root = &button->node();
    while (root->Parent() != nullptr) root = root->Parent();
    const engine::UiInput touch(*root);
    return touch.HitTest(button->HitRect().center) == button;
}

}  // namespace

// The click names here are the strings InitGUI gives to SetButtonEvent, so a rename has to be made
// in both places or the button does nothing.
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
    ops.On("ClickUndoBtn", [this] { ClickUndoBtn(); });
    ops.On("ClickRedoBtn", [this] { ClickRedoBtn(); });
    ops.On("ClickRandomBtn", [this] { ClickRandomBtn(); });
    ops.On("UpdateItemList", [this] { UpdateItemList(); });
    ops.On("SaveCurCostumeState", [this] { SaveCurCostumeState(); });
    // A REQ_ method hands back a step, and StartStep is what runs it on this component; calling
    // the method alone is not enough.
    ops.On("REQ_buyitem", [this] { StartStep(REQ_buyitem()); });
    ops.On("REQ_adsreward", [this] { StartStep(REQ_adsreward()); });
    ops.On("REQ_savecostume", [this] { StartStep(REQ_savecostume()); });
    ops.On("REQ_uploadcontest", [this] { StartStep(REQ_uploadcontest()); });
}

// These members are set from the layout by field name, whereas InitGUI looks its widgets up by id.
void SelectCharWindow::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_EmptySlot", m_EmptySlot);
    binder.Field("m_UIRoot2", m_UIRoot2);
    binder.Field("m_UploadLockLeftTimeLabel", m_UploadLockLeftTimeLabel);
    binder.Field("m_VoteLockLeftTimeLabel", m_VoteLockLeftTimeLabel);
}

void SelectCharWindow::InitGUI() {
    // The flag goes up before the work, so a repeated call does nothing. A second pass would
    // subscribe to the editor again, and m_OutfitListener could remember only the newer of the two
    // ids.
    if (m_InitGUI) return;
    m_InitGUI = true;
    using M = GUI_IDManager;
    m_MainPanel = M::FindInID<engine::Node>(kMainPanelId);
    m_CharSlot = M::FindInID<CharSlot>(kCharSlotId);

    // Each triple is scroll view, grid and row template, in that order.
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
    M::SetButtonEvent(kUndoBtnId, this, "ClickUndoBtn");
    M::SetButtonEvent(kRedoBtnId, this, "ClickRedoBtn");
    M::SetButtonEvent(kRandomBtnId, this, "ClickRandomBtn");
    // Besides their click events these two are kept as pointers, because UpdateUndoButtons
    // switches them on and off and UpdateUndoKeys presses them from the keyboard.
    m_UndoBtn = M::FindInID<engine::Button>(kUndoBtnId);
    m_RedoBtn = M::FindInID<engine::Button>(kRedoBtnId);
    m_RandomAnyToggle = M::FindInID<engine::Toggle>(kRandomAnyId);

    ConnectOtherParts();
    if (OutfitEditor* editor = Main::m_OutfitEditor)
        m_OutfitListener = editor->Subscribe([this](const OutfitChange& change) { OnOutfitChange(change); });
    // No change has been reported to this window yet, so the buttons get their first state here.
    UpdateUndoButtons();
}

// The answers this window owns, the Yes of its confirmations and what a
// rewarded video pays for it.
void SelectCharWindow::ConnectOtherParts() {
    // Each connection is made only if the other part exists at this moment. InitGUI does its work
    // once, so those parts have to be in place before it runs.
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
        // The message type ties a question to its action: the SaveDeck question that ClickSaveBtn
        // queues leads to REQ_savecostume through the line below.
        box->SetYesAction(GameMessageType::BuyItem, [this] { StartStep(REQ_buyitem()); });
        box->SetYesAction(GameMessageType::SaveDeck, [this] { StartStep(REQ_savecostume()); });
        box->SetYesAction(GameMessageType::UploadContest, [this] { StartStep(REQ_uploadcontest()); });
    }
    if (VideoRewardAds* ads = Main::m_VideoRewardAds) {
        // These two return the step to the caller instead of starting it here, as the Yes actions
        // above do.
        ads->m_OnBuyItem = [this] { return REQ_buyitem(); };
        ads->m_OnLobbyReward = [this] { return REQ_adsreward(); };
    }
}

// Shows the panel, fills the tabs, opens the first category and only then loads the worn outfit.
// The order matters because the load reports back through OnOutfitChange, which refreshes the
// list's marks only once m_isVisible is set.
void SelectCharWindow::OpenWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(true);
    m_isVisible = true;
    UpdateItemTabList_R();
    if (Main::m_GameTableManager != nullptr) {
        CategoryTable* first = nullptr;
        // The category is found by its m_Index and not by its place in the table; the first match
        // wins. Without a match the room still opens, with a warning and no tab selected here.
        for (const auto& cat : Main::m_GameTableManager->m_CAT) {
            if (cat != nullptr && cat->m_Index == kFirstCategoryIndex) {
                first = cat.get();
                break;
            }
        }
        if (first != nullptr) {
            // While this flag is down, Update may refill the sub-tab list after its countdown; see
            // m_UpdateColorTabFirstTime there.
            m_TabChosen = false;
            ClickItemTab(first);
        } else {
            base::LogWarning("dressing room: no category with index ", kFirstCategoryIndex);
        }
    }
    LoadCurCostumeStateFile();
    if (m_FirstOpen) {
        // The mail list is requested at the first opening only. The step is started on the mail
        // window, so it runs there and not on this component.
        m_FirstOpen = false;
        if (MailBoxWindow* mail = Main::m_MailBoxWindow) mail->StartStep(mail->REQ_GetMailList());
    }
}

// Only hides the room. The editor subscription stays, so a change made elsewhere still reaches the
// heroine and the undo buttons, while the lists are left until the room is shown again.
void SelectCharWindow::CloseWindow() {
    if (m_MainPanel != nullptr) m_MainPanel->SetActive(false);
    m_isVisible = false;
}

void SelectCharWindow::ClickDeckBtn() {
    if (Main::m_DeckListWindow != nullptr) Main::m_DeckListWindow->OpenWindow();
}

void SelectCharWindow::ClickSaveBtn() {
    // Without user data the count is taken as 0, so the question is still asked. The last free
    // place may be used: with kMaxDeckCount - 1 costumes saved the player is asked, with
    // kMaxDeckCount the press only brings the notice that the list is full.
    const std::size_t saved = Main::m_UserData != nullptr ? Main::m_UserData->m_DeckList.size() : 0;
    const int previews = Main::m_OutfitEditor != nullptr ? Main::m_OutfitEditor->PreviewCount() : 0;
    if (saved < static_cast<std::size_t>(kMaxDeckCount)) {
        // Items tried on as a preview are not the player's to keep: the
        // question says they are left out.
        QueueMessage(GameMessageType::SaveDeck, previews > 0
                                                    ? engine::Format(GameText(kTextSavePreviewAsk), previews)
                                                    : GameText(kTextSaveAsk));
    } else {
        QueueMessage(GameMessageType::NorMessage, GameText(kTextDeckFull));
    }
}

// Starts the save at once, without the question or the count check that ClickSaveBtn makes.
void SelectCharWindow::ClickSaveDeck() {
    StartStep(REQ_savecostume());
}

void SelectCharWindow::ClickContestRankingBtn() {
    if (Main::m_ContestRankingWindow != nullptr) Main::m_ContestRankingWindow->OpenWindow();
}

void SelectCharWindow::ClickUploadContestBtn() {
    if (Main::m_UserData == nullptr) return;
    const int left = SecondsUntil(Main::m_UserData->m_UploadLockEndTime);
    // Zero or less counts as unlocked, the same limit at which UpdateLockLabel blanks its text, so
    // the button and the label agree.
    if (left <= 0) {
        // Items tried on as a preview are left out of the entry; the question says so.
        const int previews = Main::m_OutfitEditor != nullptr ? Main::m_OutfitEditor->PreviewCount() : 0;
        QueueMessage(GameMessageType::UploadContest,
                     previews > 0 ? engine::Format(GameText(kTextUploadPreviewAsk), previews)
                                  : GameText(kTextUploadAsk));
    } else {
        // The button stays pressable while the lock runs, so the press says how long is left.
        QueueMessage(engine::Format(GameText(kTextUploadLocked), TimeLeftText(left)));
    }
}

void SelectCharWindow::ClickCaptureBtn() {
    StartStep(Capture());
}

// Only asks. The reward request itself is the m_OnLobbyReward step handed to the ads part in
// ConnectOtherParts.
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
    // Closing first puts m_isVisible down before the town opens, so outfit changes made there skip
    // the room's lists.
    CloseWindow();
    if (Main::m_TownWindow != nullptr) Main::m_TownWindow->OpenWindow();
}

void SelectCharWindow::ClickResetBtn() {
    // Nothing is redrawn here: the editor reports a Reset change, and OnOutfitChange rebuilds the
    // figure from it.
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->Reset();
}

void SelectCharWindow::ClickUndoBtn() {
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->Undo();
}

void SelectCharWindow::ClickRedoBtn() {
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->Redo();
}

void SelectCharWindow::ClickRandomBtn() {
    if (Main::m_OutfitEditor == nullptr) return;
    // A layout without the toggle gives looks from owned items only. When the look changes nothing
    // the player gets a message, since the screen would otherwise show no answer to the press.
    const bool anyItem = m_RandomAnyToggle != nullptr && m_RandomAnyToggle->Value();
    if (!Main::m_OutfitEditor->RandomLook(anyItem)) QueueMessage(GameText(kTextRandomNothing));
}

void SelectCharWindow::ClickTalkBtn() {
    // The flag decides, not the node's own state, so the two have to start alike; a box shown at
    // first with the flag down would need two presses to hide.
    m_isShowTalkBox = !m_isShowTalkBox;
    if (m_TalkRoot != nullptr) m_TalkRoot->SetActive(m_isShowTalkBox);
}

void SelectCharWindow::ClickPreviewBtn() {
    if (Main::m_PreviewWindow != nullptr) Main::m_PreviewWindow->OpenWindow();
}

void SelectCharWindow::ClickVote() {
    if (Main::m_UserData == nullptr) return;
    // A running lock does not end the matter as it does for the contest entry: the press then
    // offers a vote by way of the VoteAds question.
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

// Uses the default kind, Load, so the local state file is left alone and the heroine is rebuilt
// from nothing.
void SelectCharWindow::SetChar(const DeckInfo& deck) {
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->Load(deck.m_CostumeIndex);
}

void SelectCharWindow::ClickItem(ItemTable* item) {
    OutfitEditor* editor = Main::m_OutfitEditor;
    // The slot comes from the open category and not from the item, because a null item, the
    // take-off, has no category to derive it from.
    if (editor != nullptr) editor->PressItem(item, editor->CurSlot());
}

// Can differ from what the heroine shows: a previewed item appears here as its slot's default.
// Without an editor the string is the default outfit, so callers get a complete costume in both
// cases.
std::string SelectCharWindow::GetCurDeckString() const {
    return Main::m_OutfitEditor != nullptr ? Main::m_OutfitEditor->GetOwnedDeckString()
                                           : DeckInfo::Default().GetCostumeString();
}

void SelectCharWindow::SaveCurCostumeState() {
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->SaveLocalState();
}

void SelectCharWindow::LoadCurCostumeStateFile() {
    if (Main::m_OutfitEditor != nullptr) Main::m_OutfitEditor->LoadLocalState();
}

// Called after the editor has made the change, so the figure is drawn from m_CurDeckInfo, which
// already holds the new outfit. Changes of ownership or locks leave the figure alone and only
// reach the buttons and lists below.
void SelectCharWindow::OnOutfitChange(const OutfitChange& change) {
    const OutfitEditor* editor = Main::m_OutfitEditor;
    if (editor == nullptr) return;
    // A load or reset rebuilds the heroine even when nothing changed (the
    // opening of the room builds her so); other changes touch only what differs.
    if (m_CharSlot != nullptr) {
        if (change.Rebuild()) {
            m_CharSlot->SetCostume(editor->m_CurDeckInfo);
        } else if (change.OutfitChanged()) {
            m_CharSlot->UpdateCharCostume(editor->m_CurDeckInfo);
        }
    }
    // Stands before the visibility test because the outfit, and with it the history, can also
    // change while the room is closed.
    UpdateUndoButtons();
    if (!m_isVisible) return;
    // An item of a town store is listed here once owned: a refill then, else
    // the list keeps its place and only its marks change.
    if (change.kind == OutfitChange::Kind::Ownership && !ListIsCurrent()) UpdateItemList();
    // Comes after a possible refill, so the marks are set on the rows that are listed now.
    RefreshShownSlots();
}

void SelectCharWindow::UpdateUndoButtons() {
    const OutfitEditor* editor = Main::m_OutfitEditor;
    if (m_UndoBtn != nullptr) m_UndoBtn->SetEnabled(editor != nullptr && editor->CanUndo());
    if (m_RedoBtn != nullptr) m_RedoBtn->SetEnabled(editor != nullptr && editor->CanRedo());
}

// Ctrl+Z and Ctrl+Y press the buttons on screen instead of calling the editor, so whatever blocks
// a finger, a disabled button or a window on top, blocks the key too. If both keys go down in one
// frame, Z wins; with neither, the button is null and Reachable refuses it.
void SelectCharWindow::UpdateUndoKeys() {
    engine::App* app = GetApp();
    const engine::Input* input = app != nullptr ? app->GetPlatform().input.get() : nullptr;
    if (input == nullptr || !m_isVisible || !input->KeyHeld(engine::Key::Ctrl)) return;
    engine::Button* button = input->KeyDown(engine::Key::Z)   ? m_UndoBtn
                             : input->KeyDown(engine::Key::Y) ? m_RedoBtn
                                                              : nullptr;
    if (Reachable(button)) button->OnClick();
}

void SelectCharWindow::OnDestroy() {
    // The editor holds a callback with this window's pointer, which must not be called once the
    // window is gone. The editor's ids start at 1, so 0 means there is no subscription to remove.
    if (Main::m_OutfitEditor != nullptr && m_OutfitListener != 0)
        Main::m_OutfitEditor->Unsubscribe(m_OutfitListener);
    m_OutfitListener = 0;
}

void SelectCharWindow::Update() {
    const engine::Time* time = GetTime();
    // Without a time source the step is 0 and the countdowns stand still.
    const float dt = time != nullptr ? time->deltaTime : 0.0f;

    // This list uses TickCountdown, whose result lets the window add work of its own: setting the
    // scroll position and refilling the list. Each flag is cleared as it is used, so later
    // countdowns skip that work unless the flag is raised again.
    if (m_SlotList_Color.TickCountdown(dt)) {
        if (m_FirstColorTabOpen) {
            m_FirstColorTabOpen = false;
            if (m_SlotList_Color.ScrollView() != nullptr) m_SlotList_Color.ScrollView()->SetScrollValue(1.0f);
        }
        if (m_UpdateColorTabFirstTime) {
            // Cleared even when a tab has been chosen meanwhile, so a refill that was skipped does
            // not come at a later countdown.
            m_UpdateColorTabFirstTime = false;
            if (!m_TabChosen) UpdateColorTabList();
        }
    }
    m_SlotList_R.Tick(dt);
    m_SlotList2.Tick(dt);
    UpdateClocks(dt);
    UpdateUndoKeys();
}

// Four separate timers refresh their labels about once a second. A timer fires below zero and
// restarts at 1.0 without carrying the overshoot: with 0.02 left, a frame of 0.05 takes it to
// -0.03, and the next wait is again a full second. The texts are worked out from end times and the
// server time, not by counting, so this drift delays a redraw but does not add up in the figures
// shown.
void SelectCharWindow::UpdateClocks(float dt) {
    const UserData* user = Main::m_UserData;
    fUpdateAlbaTime -= dt;
    if (fUpdateAlbaTime < 0.0f) {
        fUpdateAlbaTime = 1.0f;
        // An index of -1 means no job is running and blanks the label. A finished job shows its
        // done text until the index goes back to -1.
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
        // The text is made from m_ServerTime, not from the device's clock.
        SetText(m_RealTimeLabel, KoreaClockText(Main::m_ServerTime));
    }
}

// A lock that runs out needs no event of its own: the next refresh finds nothing left and blanks
// the label.
void SelectCharWindow::UpdateLockLabel(engine::Label* label, std::int64_t endTime) {
    const std::int64_t left = SecondsUntil(endTime);
    SetText(label, left <= 0 ? std::string() : CountdownText(left));
}

// Runs as a step because the screen has to be drawn between changing the scene and taking the
// picture. The saved position is a local of the coroutine and so survives both waits.
engine::Step SelectCharWindow::Capture() {
    // She goes back where the layout stands her, not to a fixed height: a
    // fixed one would leave her head under the clocks after every picture.
    const engine::Vec2 home = m_CharSlot != nullptr ? m_CharSlot->node().localPosition : engine::Vec2{};
    if (m_UIRoot != nullptr) m_UIRoot->SetActive(false);
    if (m_CharSlot != nullptr) m_CharSlot->node().localPosition = {0.0f, 100.0f};
    if (m_UIRoot2 != nullptr) m_UIRoot2->scalingStyle = UIRoot::kFlexible;
    // Gives the hidden interface and the moved figure time to reach the screen; a picture taken at
    // once could still show the buttons.
    co_await engine::WaitForSeconds(kCaptureWaitSeconds);
    if (Main::m_CaptureWindow != nullptr) Main::m_CaptureWindow->CaptureScreen();
    // Holds the scene a little longer, so the interface does not come back while the picture is
    // being taken.
    co_await engine::WaitForSeconds(kCaptureWaitSeconds);
    // Whatever is changed before the first wait has to be put back here, even when there is no
    // capture window. The scaling style returns to kConstrained and not to a saved value, so that
    // is the style the root is expected to have outside a capture.
    if (m_UIRoot != nullptr) m_UIRoot->SetActive(true);
    if (m_CharSlot != nullptr) m_CharSlot->node().localPosition = home;
    if (m_UIRoot2 != nullptr) m_UIRoot2->scalingStyle = UIRoot::kConstrained;
    // Opened only after the interface is back and the heroine stands in her place again.
    if (Main::m_CaptureWindow != nullptr) Main::m_CaptureWindow->OpenWindow();
    co_await engine::NextFrame{};
}

}  // namespace stylist
