#pragma once
// The mailbox: the mails the server keeps for the player, each line with
// its reward and a receive button, a collect-all button, and the count
// badge on the dressing room's mail button. Its widgets and buttons are set
// with the layout.

#include <array>
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "client/app/PooledList.h"
#include "client/app/WidgetId.h"
#include "client/mail/MailBoxData.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class MailBoxListSlot;

class MailBoxWindow : public engine::Component {
    ENGINE_COMPONENT(MailBoxWindow)
  public:
    // The window finds nothing by id; these are its fixed texts.
    static constexpr int kTitleLabelId = 20300;      // window title
    static constexpr int kCloseLabelId = 20301;      // close button caption
    static constexpr int kAllGetLabelId = 20302;     // collect-all caption
    static constexpr int kReceiveLabelId = 20303;    // receive caption of the line template
    static constexpr int kEmptyHintLabelId = 20304;  // shown while the list is empty
    static constexpr int kNoticeLabelId = 20305;     // collected mail leaves the list
    static constexpr std::array<WidgetId, 6> kWidgetIds{{
        {kTitleLabelId, "label"},
        {kCloseLabelId, "label"},
        {kAllGetLabelId, "label"},
        {kReceiveLabelId, "label"},
        {kEmptyHintLabelId, "label"},
        {kNoticeLabelId, "label"},
    }};

    static constexpr float kScrollResetSeconds = 0.1f;
    static constexpr int kTextItemReceived = 212;  // the box shows the item

    engine::Node* m_MainPanel = nullptr;
    bool m_isVisible = false;
    // Its panel, scroll view, grid and line template are set with the layout.
    PooledList<MailBoxListSlot> m_SlotList;
    // A list, so that a line's reference stays good while other mails leave.
    std::list<MailBoxData> m_MailList;
    engine::Node* m_LobbyNoticeCntLabelRoot = nullptr;
    engine::Label* m_LobbyNoticeCntLabel = nullptr;
    // Set with the layout: the hint behind an empty list.
    engine::Node* m_EmptyHint = nullptr;

    void OpenWindow();
    void CloseWindow();
    void ClickAllGet();
    void ClickGetRewardBtn(const MailBoxData& _pData);
    // Puts a plain letter away: the server marks it read and it leaves the list.
    void ClickReadBtn(const MailBoxData& _pData);
    std::string GetMailUniqueIndexArrayString() const;
    void RemoveMail(const std::string& strMailUniqueIndexArray);
    void ClearList();
    MailBoxListSlot* GetEmptySlot();
    void UpdateWindow();
    void UpdateMailCnt();

    engine::Step REQ_GetMailList();
    void RES_GetMailList(const std::string& _Result, const std::string& _text);
    engine::Step REQ_GetMailBoxReward(const std::string& strMailUniqueIndexArray);
    void RES_GetMailBoxReward(const std::string& _Result, const std::string& _text);
    engine::Step REQ_ReadMail(const std::string& strMailUniqueIndexArray);
    void RES_ReadMail(const std::string& _Result, const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;
    void Update() override;

  private:
    // Registers the two answer handlers with the server link (once it exists).
    void ConnectAnswers();
    // A request naming mails by their ids (a claim, a reading).
    engine::Step RequestForMails(const char* command, const std::string& strMailUniqueIndexArray);
    // Marks the items of collected item gifts owned.
    void GrantItems(const std::string& strItemIndexArray);
    // Each decimal piece of a ',' list; pieces that are not numbers are skipped.
    static void ForEachIndex(std::string_view list, const std::function<void(int)>& each);
    // Lines showing `mail` (every line when null) forget it before it goes.
    void ForgetMail(const MailBoxData* mail);

    bool m_AnswersConnected = false;
};

}  // namespace stylist
