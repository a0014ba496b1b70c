#include "client/mail/MailBoxListSlot.h"

#include <string>

#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/mail/MailBoxData.h"
#include "client/mail/MailBoxWindow.h"
#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace stylist {
namespace {

void Show(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

void MailBoxListSlot::BindOps() {
    ops.On("ClickGetRewardBtn", [this] { ClickGetRewardBtn(); });
    ops.On("UpdateWindow", [this] { UpdateWindow(); });
}

void MailBoxListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
    binder.Field("m_TitleLabel", m_TitleLabel);
    binder.Field("m_MessageLabel", m_MessageLabel);
    binder.Field("m_SendTimeLabel", m_SendTimeLabel);
    binder.Field("m_RewardTypeSprite", m_RewardTypeSprite);
    binder.Field("m_RewardCntLabel", m_RewardCntLabel);
}

void MailBoxListSlot::SetData(MailBoxData* _pMailBoxData) {
    m_pMailBoxData = _pMailBoxData;
}

void MailBoxListSlot::UpdateWindow() {
    if (m_pMailBoxData == nullptr) return;
    const MailBoxData& mail = *m_pMailBoxData;
    const std::string& kind = mail.m_MailType;
    if (kind == MailBoxData::kContestReward) {
        Show(m_TitleLabel, GameText(kTextContestRewardTitle));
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
    } else {
        // Plain letters and kinds without texts of their own: the sender and
        // the letter, so that a reused line never keeps another mail's words.
        Show(m_TitleLabel, mail.m_From);
        Show(m_MessageLabel, mail.m_Message);
    }
    Show(m_SendTimeLabel, engine::Format("{0}", mail.m_SendTime));
    Show(m_RewardCntLabel, engine::Format("{0:N0}", mail.m_Value));
}

void MailBoxListSlot::ClickGetRewardBtn() {
    if (m_pMailBoxData == nullptr || m_pMailBoxData->IsPlainMail()) return;
    if (Main::m_MailBoxWindow != nullptr) Main::m_MailBoxWindow->ClickGetRewardBtn(*m_pMailBoxData);
}

}  // namespace stylist
