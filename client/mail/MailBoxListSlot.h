#pragma once
// One line of the mailbox: title, message, send time and reward of one
// mail, and its receive button (bound with the layout).

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace stylist {

struct MailBoxData;

class MailBoxListSlot : public engine::Component {
    ENGINE_COMPONENT(MailBoxListSlot)
  public:
    // Texts of the line's title and message, by mail kind.
    static constexpr int kTextVoteRewardTitle = 130;
    static constexpr int kTextContestRewardTitle = 131;
    static constexpr int kTextVoteRewardMessage = 132;
    static constexpr int kTextRecomRewardMessage = 137;
    static constexpr int kTextRecomFriendMessage = 138;
    static constexpr int kTextRecomRewardTitle = 20027;
    static constexpr int kTextRecomFriendTitle = 20028;
    static constexpr int kTextItemTitle = 210;
    static constexpr int kTextItemMessage = 211;  // {0}: the sender, when the mail has no words

    bool m_isUse = false;
    engine::Label* m_TitleLabel = nullptr;
    engine::Label* m_MessageLabel = nullptr;
    engine::Label* m_SendTimeLabel = nullptr;
    // What the layout shows for the reward; the line leaves it alone.
    engine::Sprite* m_RewardTypeSprite = nullptr;
    engine::Label* m_RewardCntLabel = nullptr;
    // A plain letter shows its read button, every other mail its receive button.
    engine::Node* m_ReceiveBtn = nullptr;
    engine::Node* m_ReadBtn = nullptr;
    // The mail shown: an entry of MailBoxWindow::m_MailList, or null.
    MailBoxData* m_pMailBoxData = nullptr;

    void SetData(MailBoxData* _pMailBoxData);
    void UpdateWindow();
    void ClickGetRewardBtn();
    void ClickReadBtn();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    void ShowReward(const MailBoxData& mail);
    // What the layout gave the reward sprite (the jewel), restored for lines that pay jewels.
    std::string m_JewelSprite;
};

}  // namespace stylist
