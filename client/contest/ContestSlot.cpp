/*
 * Shows one contest entry and passes a press of its vote button to the contest window. SetData has
 * to come first, since the vote sends the copy stored there.
 */
#include "client/contest/ContestSlot.h"

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/contest/ContestWindow.h"
#include "client/dressroom/CharSlot.h"
#include "engine/core/Format.h"
#include "engine/ui/Label.h"

namespace stylist {

void ContestSlot::BindOps() {
    ops.On("ClickVote", [this] { ClickVote(); });
}

void ContestSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_CharSlot", m_CharSlot);
    binder.Field("m_UserNameLabel", m_UserNameLabel);
    binder.Field("m_CaptionLabel", m_CaptionLabel);
}

void ContestSlot::SetData(const DeckInfo& _pDeckInfo) {
    m_pDeckInfo = _pDeckInfo;
    m_HasDeckInfo = true;
    if (m_UserNameLabel != nullptr) m_UserNameLabel->SetText(engine::Format("{0}", m_pDeckInfo.m_UserName));
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(m_pDeckInfo);
}

void ContestSlot::SetCaption(const std::string& _text) {
    if (m_CaptionLabel != nullptr) m_CaptionLabel->SetText(_text);
}

void ContestSlot::ClickVote() {
    // Until SetData has run, m_pDeckInfo holds no entry, and a vote would go out for nobody.
    if (!m_HasDeckInfo) {
        base::LogDebug("contest slot: vote pressed before an entry was shown");
        return;
    }
    // Passes a reference to this slot's own copy, which ContestWindow overwrites when it shows the
    // next group.
    if (Main::m_ContestWindow != nullptr) Main::m_ContestWindow->ClickVote(m_pDeckInfo);
}

}  // namespace stylist
