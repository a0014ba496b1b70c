#pragma once
// The dressing room, the game's home screen: the heroine in the middle
// wearing the current outfit, the category tabs, sub-category tabs and item
// grid to dress her, the buttons to every other screen, and four clocks (job,
// contest entry lock, vote lock, wall clock). The outfit, the current tabs
// and the ownership check are the OutfitEditor's; this window shows them,
// owns the three pooled lists, undo, redo and the random look's buttons, and
// the buy, video-bonus, save and contest-entry requests.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Button;
class Label;
class Node;
class Toggle;
}  // namespace engine

namespace stylist {

class CategoryTable;
class CharSlot;
class ItemListSlot;
class ItemSubTabSlot;
class ItemTabSlot;
class ItemTable;
class OutfitEditor;
struct OutfitChange;
class SubCategoryTable;
class UIRoot;

class SelectCharWindow : public engine::Component {
    ENGINE_COMPONENT(SelectCharWindow)
  public:
    static constexpr int kMainPanelId = 700;          // the window
    static constexpr int kTabScrollId = 701;          // category tab list (clipping panel + scroll view)
    static constexpr int kTabGridId = 702;            // lays out the category tabs
    static constexpr int kTabPrefabId = 703;          // category tab template
    static constexpr int kItemScrollId = 710;         // item list (clipping panel + scroll view)
    static constexpr int kItemGridId = 711;           // lays out the item slots
    static constexpr int kItemPrefabId = 712;         // item slot template
    static constexpr int kCharSlotId = 713;           // the heroine
    static constexpr int kDeckBtnId = 720;            // saved-costume list
    static constexpr int kSaveBtnId = 721;            // save the outfit
    static constexpr int kContestBtnId = 722;         // bound to a name the window lacks
    static constexpr int kContestRankingBtnId = 723;  // contest ranking
    static constexpr int kUploadContestBtnId = 724;   // enter the contest
    static constexpr int kCaptureBtnId = 725;         // picture of the heroine
    static constexpr int kUIRootId = 726;             // the controls hidden while capturing
    static constexpr int kAdsBtnId = 727;             // free-jewel video
    static constexpr int kAlbaBtnId = 729;            // job list
    static constexpr int kDateBtnId = 730;            // does nothing
    static constexpr int kLeftTimeLabelId = 731;      // job clock
    static constexpr int kHelpBtnId = 732;            // tutorial
    static constexpr int kOptionBtnId = 733;          // options
    static constexpr int kRealTimeLabelId = 734;      // wall clock
    static constexpr int kTownBtnId = 735;            // town
    static constexpr int kColorScrollId = 741;        // sub-category tab list
    static constexpr int kColorGridId = 742;          // lays out the sub-category tabs
    static constexpr int kColorPrefabId = 743;        // sub-category tab template
    static constexpr int kLeftScrollId = 751;         // second tab list, never filled
    static constexpr int kLeftGridId = 752;           // its grid
    static constexpr int kLeftPrefabId = 753;         // its template
    static constexpr int kResetBtnId = 760;           // back to the default outfit
    static constexpr int kTalkRootId = 761;           // the talk box
    static constexpr int kTalkBtnId = 762;            // toggles the talk box
    static constexpr int kPreviewBtnId = 763;         // preset preview
    static constexpr int kVoteBtnId = 764;            // contest voting
    static constexpr int kMailBtnId = 765;            // mailbox
    static constexpr int kUndoBtnId = 766;            // undo the last outfit change
    static constexpr int kRedoBtnId = 767;            // redo it
    static constexpr int kRandomBtnId = 768;          // a random look
    static constexpr int kRandomAnyId = 769;          // the random look may pick unowned items (preview)
    // 722 and 730 are left out: the layout may omit them (neither does anything).
    static constexpr std::array<WidgetId, 37> kWidgetIds{{
        {kMainPanelId, "node"},
        {kTabScrollId, "panel"},
        {kTabScrollId, "scroll"},
        {kTabGridId, "grid"},
        {kTabPrefabId, "ItemTabSlot"},
        {kItemScrollId, "panel"},
        {kItemScrollId, "scroll"},
        {kItemGridId, "grid"},
        {kItemPrefabId, "ItemListSlot"},
        {kCharSlotId, "CharSlot"},
        {kUIRootId, "node"},
        {kAdsBtnId, "button"},
        {kLeftTimeLabelId, "label"},
        {kRealTimeLabelId, "label"},
        {kColorScrollId, "panel"},
        {kColorScrollId, "scroll"},
        {kColorGridId, "grid"},
        {kColorPrefabId, "ItemSubTabSlot"},
        {kTalkRootId, "node"},
        {kTalkBtnId, "button"},
        {kResetBtnId, "button"},
        {kVoteBtnId, "button"},
        {kMailBtnId, "button"},
        {kDeckBtnId, "button"},
        {kSaveBtnId, "button"},
        {kContestRankingBtnId, "button"},
        {kUploadContestBtnId, "button"},
        {kCaptureBtnId, "button"},
        {kAlbaBtnId, "button"},
        {kHelpBtnId, "button"},
        {kOptionBtnId, "button"},
        {kTownBtnId, "button"},
        {kPreviewBtnId, "button"},
        {kUndoBtnId, "button"},
        {kRedoBtnId, "button"},
        {kRandomBtnId, "button"},
        {kRandomAnyId, "toggle"},
    }};

    // Player texts by code.
    static constexpr int kTextSaveAsk = 102;
    static constexpr int kTextDeckFull = 103;
    static constexpr int kTextSaved = 104;
    static constexpr int kTextUploaded = 105;
    static constexpr int kTextUploadAsk = 111;
    static constexpr int kTextUploadLocked =
        164;  // Enter pressed while the entry lock runs; {0} the time left
    static constexpr int kTextAlbaDone = 115;
    static constexpr int kTextUploadRefused = 116;
    static constexpr int kTextAdsPaid = 118;
    static constexpr int kTextAdsAsk = 125;
    static constexpr int kTextSavePreviewAsk = 190;    // {0}: previewed items left out of the save
    static constexpr int kTextUploadPreviewAsk = 191;  // {0}: left out of the contest entry
    static constexpr int kTextRandomNothing = 192;     // the random look found nothing to change
    static constexpr int kTextVoteAdsAsk = 20023;

    static constexpr int kMaxDeckCount = 60;
    static constexpr int kFirstCategoryIndex = 2;  // the tab selected at every opening
    static constexpr float kScrollResetSeconds = 0.1f;
    static constexpr float kColorRefreshSeconds = 1.5f;
    static constexpr float kCaptureWaitSeconds = 0.15f;

    bool m_InitGUI = false;
    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    CharSlot* m_CharSlot = nullptr;

    // The category tabs, the second tab list (never filled), the sub-category
    // tabs and the item grid. The sub-category list's countdown also runs the
    // delayed first refresh of the sub-tabs.
    PooledList<ItemTabSlot> m_SlotList_R;
    PooledList<ItemTabSlot> m_SlotList_L;
    PooledList<ItemSubTabSlot> m_SlotList_Color;
    PooledList<ItemListSlot> m_SlotList2;

    std::array<int, DeckInfo::kSlotCount> m_iDefaultIndex{};
    engine::Node* m_UIRoot = nullptr;
    engine::Node* m_AdsBtnRoot = nullptr;
    engine::Label* m_LeftTimeLabel = nullptr;
    float fUpdateAlbaTime = 0.0f;
    float fUpdateRealTime = 0.0f;
    engine::Label* m_RealTimeLabel = nullptr;
    engine::Node* m_TalkRoot = nullptr;
    engine::Node* m_EmptySlot = nullptr;
    UIRoot* m_UIRoot2 = nullptr;
    engine::Label* m_UploadLockLeftTimeLabel = nullptr;
    float fUpdateUploadTime = 0.0f;
    engine::Label* m_VoteLockLeftTimeLabel = nullptr;
    float fUpdateVoteTime = 0.0f;
    bool m_isShowTalkBox = false;
    bool m_FirstOpen = true;
    bool m_UpdateColorTabFirstTime = true;
    bool m_FirstColorTabOpen = true;
    // The player picked a tab or sub-tab since the room opened: the delayed
    // sub-tab refresh must not take the choice back.
    bool m_TabChosen = false;
    engine::Button* m_UndoBtn = nullptr;
    engine::Button* m_RedoBtn = nullptr;
    engine::Toggle* m_RandomAnyToggle = nullptr;

    // Life cycle.
    void InitGUI();
    void OpenWindow();
    void CloseWindow();

    // Button handlers.
    void ClickDeckBtn();
    void ClickSaveBtn();
    void ClickSaveDeck();
    void ClickContestRankingBtn();
    void ClickUploadContestBtn();
    void ClickCaptureBtn();
    void ClickShowAdsBtn();
    void ClickAlbaBtn();
    void ClickDateBtn() {}
    void ClickHelpBtn();
    void ClickOptionBtn();
    void ClickTown();
    void ClickResetBtn();
    void ClickTalkBtn();
    void ClickPreviewBtn();
    void ClickVote();
    void ClickMail();
    void ClickUndoBtn();
    void ClickRedoBtn();
    void ClickRandomBtn();

    // The outfit.
    void SetChar(const DeckInfo& deck);
    void ClickItem(ItemTable* item);
    // The costume string of what goes to the server: the owned items worn
    // (previews left out).
    std::string GetCurDeckString() const;
    void SaveCurCostumeState();
    void LoadCurCostumeStateFile();

    // The lists.
    void UpdateItemTabList_R();
    // `chosen`: the player's own press (it sounds, and the delayed sub-tab
    // refresh leaves the choice alone).
    void ClickItemTab(CategoryTable* cat, bool chosen = false);
    void UpdateColorTabList();
    void ClickSubItemTab(SubCategoryTable* sca, bool chosen = false);
    void UpdateItemList();
    void ClearList_R();
    ItemTabSlot* GetEmptySlot_R();
    void ClearList_Color();
    ItemSubTabSlot* GetEmptySlot_Color();
    void ClearList2();
    ItemListSlot* GetEmptySlot2();
    // Prices, check marks and lock marks from the editor, without a refill.
    void RefreshShownSlots();
    // The items the grid lists for the current tabs, in table order.
    std::vector<ItemTable*> ItemsToList() const;
    // The grid shows exactly those (a store item just owned joins it).
    bool ListIsCurrent() const;

    // Requests and answers.
    engine::Step REQ_buyitem();
    engine::Step REQ_adsreward();
    engine::Step REQ_savecostume();
    engine::Step REQ_uploadcontest();
    void RES_buyitem(const std::string& _Result, const std::string& _text);
    void RES_adsreward(const std::string& _Result, const std::string& _text);
    void RES_savecostume(const std::string& _Result, const std::string& _text);
    void RES_uploadcontest(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Step Capture();
    void UpdateClocks(float dt);
    void UpdateLockLabel(engine::Label* label, std::int64_t endTime);
    void ConnectOtherParts();
    void OnOutfitChange(const OutfitChange& change);
    void UpdateUndoButtons();
    // Ctrl+Z and Ctrl+Y press the undo and redo buttons when a finger could.
    void UpdateUndoKeys();
    int m_OutfitListener = 0;
};

}  // namespace stylist
