/*
 * Fills one mailbox line from a mail and passes the line's button presses on to the mailbox
 * window. The mail stays in the window's list and is only pointed to here, so SetData must come
 * before UpdateWindow; with a null pointer the line keeps what it shows and its buttons do
 * nothing. UpdateWindow picks the texts by mail kind, then ShowReward sets the picture and the
 * amount.
 */
#include "client/mail/MailBoxListSlot.h"

#include <string>

#include "client/app/GameClock.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/mail/MailBoxData.h"
#include "client/mail/MailBoxWindow.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace stylist {
namespace {

// A label the layout did not set is skipped, so callers need no null check of their own.
void Show(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

void MailBoxListSlot::BindOps() {
    ops.On("ClickGetRewardBtn", [this] { ClickGetRewardBtn(); });
    ops.On("ClickReadBtn", [this] { ClickReadBtn(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
}

void MailBoxListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_TitleLabel", m_TitleLabel);
    binder.Field("m_MessageLabel", m_MessageLabel);
    binder.Field("m_SendTimeLabel", m_SendTimeLabel);
    binder.Field("m_RewardTypeSprite", m_RewardTypeSprite);
    binder.Field("m_RewardCntLabel", m_RewardCntLabel);
    binder.Field("m_ReceiveBtn", m_ReceiveBtn);
    binder.Field("m_ReadBtn", m_ReadBtn);
}

// Stores the address and redraws nothing. The window's ForgetMail sets the pointer back to null
// before the mail is erased.
void MailBoxListSlot::SetData(MailBoxData* _pMailBoxData) {
    m_pMailBoxData = _pMailBoxData;
}

void MailBoxListSlot::UpdateWindow() {
    if (m_pMailBoxData == nullptr) return;
    const MailBoxData& mail = *m_pMailBoxData;
    const std::string& kind = mail.m_MailType;
    if (kind == MailBoxData::kContestReward) {
        Show(m_TitleLabel, GameText(kTextContestRewardTitle));
        // Here the sender text is the whole message; the next three kinds format it into a message
        // text of their own.
        Show(m_MessageLabel, mail.m_From);
    } else if (kind == MailBoxData::kVoteReward) {
        Show(m_TitleLabel, GameText(kTextVoteRewardTitle));
        Show(m_MessageLabel, engine::Format(GameText(kTextVoteRewardMessage), mail.m_From));
    } else if (kind == MailBoxData::kRecomReward) {
        Show(m_TitleLabel, GameText(kTextRecomRewardTitle));
        Show(m_MessageLabel, engine::Format(GameText(kTextRecomRewardMessage), mail.m_From));
    } else if (kind == MailBoxData::kRecomFriend) {
        Show(m_TitleLabel, GameText(kTextRecomFriendTitle));
        Show(m_MessageLabel, engine::Format(GameText(kTextRecomFriendMessage), mail.m_From));
    } else if (mail.IsItemMail()) {
        Show(m_TitleLabel, GameText(kTextItemTitle));
        Show(m_MessageLabel, mail.m_Message.empty() ? engine::Format(GameText(kTextItemMessage), mail.m_From)
                                                    : mail.m_Message);
    } else {
        // Plain letters and kinds without texts of their own: the sender and
        // the letter, so that a reused line never keeps another mail's words.
        Show(m_TitleLabel, mail.m_From);
        Show(m_MessageLabel, mail.m_Message);
    }
    Show(m_SendTimeLabel, ServerDateText(mail.m_SendTime));
    ShowReward(mail);
    // Both buttons are set on each refresh because a line is reused: "Mail" shows the read button,
    // and any other kind, even an unknown one, shows the receive button.
    if (m_ReceiveBtn != nullptr) m_ReceiveBtn->SetActive(!mail.IsPlainMail());
    if (m_ReadBtn != nullptr) m_ReadBtn->SetActive(mail.IsPlainMail());
}

void MailBoxListSlot::ShowReward(const MailBoxData& mail) {
    // Must run before the sprite is changed below. Read after an item icon was set, the name kept
    // for jewel lines would be that item's picture.
    if (m_RewardTypeSprite != nullptr && m_JewelSprite.empty())
        m_JewelSprite = m_RewardTypeSprite->m_SpriteName;
    if (mail.IsItemMail()) {
        const ItemTable* item = Main::m_GameTableManager != nullptr
                                    ? Main::m_GameTableManager->Find_ITM_Table(mail.m_Value)
                                    : nullptr;
        // The gift's own picture; no amount (the value is the item's number).
        if (m_RewardTypeSprite != nullptr) {
            // An index the table lacks gives an empty name, which replaces the picture of the mail
            // shown here before. The node is switched on again since a plain letter may have
            // hidden it.
            m_RewardTypeSprite->SetSpriteName(item != nullptr ? item->IconFileName : std::string());
            m_RewardTypeSprite->node().SetActive(true);
        }
        Show(m_RewardCntLabel, "");
        return;
    }
    // Undoes the icon an item mail may have left on this reused line.
    if (m_RewardTypeSprite != nullptr) m_RewardTypeSprite->SetSpriteName(m_JewelSprite);
    // A plain letter carries nothing: no jewel and no amount beside it.
    if (m_RewardTypeSprite != nullptr) m_RewardTypeSprite->node().SetActive(!mail.IsPlainMail());
    Show(m_RewardCntLabel, mail.IsPlainMail() ? std::string() : engine::Format("{0:N0}", mail.m_Value));
}

// The kind is tested again, so running this op on a plain letter sends no claim.
void MailBoxListSlot::ClickGetRewardBtn() {
    if (m_pMailBoxData == nullptr || m_pMailBoxData->IsPlainMail()) return;
    if (Main::m_MailBoxWindow != nullptr) Main::m_MailBoxWindow->ClickGetRewardBtn(*m_pMailBoxData);
}

// The mirror of the claim: only a plain letter goes on to be marked read.
void MailBoxListSlot::ClickReadBtn() {
    if (m_pMailBoxData == nullptr || !m_pMailBoxData->IsPlainMail()) return;
    if (Main::m_MailBoxWindow != nullptr) Main::m_MailBoxWindow->ClickReadBtn(*m_pMailBoxData);
}

}  // namespace stylist
