#pragma once
// The saved-costume list: one row per costume kept on the server, each
// showing the heroine in it, with load and delete.

#include <array>
#include <string>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class DeckListSlot;

class DeckListWindow : public engine::Component {
    ENGINE_COMPONENT(DeckListWindow)
  public:
    static constexpr int kMainPanelId = 1300;     // the window
    static constexpr int kDeckCntLabelId = 1301;  // number of saved costumes
    static constexpr int kCloseBtnId = 1302;      // close
    static constexpr int kScrollId = 1306;        // the list (clipping panel + scroll view)
    static constexpr int kGridId = 1307;          // lays out the rows
    static constexpr int kPrefabId = 1399;        // row template
    static constexpr std::array<WidgetId, 7> kWidgetIds{{
        {kMainPanelId, "node"},
        {kDeckCntLabelId, "label"},
        {kCloseBtnId, "button"},
        {kScrollId, "panel"},
        {kScrollId, "scroll"},
        {kGridId, "grid"},
        {kPrefabId, "DeckListSlot"},
    }};

    static constexpr int kTextLoadAsk = 100;
    static constexpr int kTextDeleteAsk = 101;
    static constexpr int kTextDeckCount = 113;
    static constexpr float kScrollResetSeconds = 0.1f;

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    engine::Label* m_DeckCntLabel = nullptr;
    PooledList<DeckListSlot> m_SlotList;
    bool m_InitGUI = false;
    DeckInfo m_LoadDeckInfo;
    int m_DeleteDeckID = 0;
    // Set with the layout: the hint shown while no costume is saved.
    engine::Node* m_EmptyHint = nullptr;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void UpdateDeckList();
    // Yes of the load and delete confirmations.
    void LoadDeck();
    void DeleteDeck();
    void ClearList();
    DeckListSlot* GetEmptySlot();

    engine::Step REQ_deletecostume();
    void RES_deletecostume(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Update() override;
};

}  // namespace stylist
