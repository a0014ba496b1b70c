/*
 * Fills one ranking row from a deck entry, writing its numbers and name to labels and handing the
 * whole entry to the heroine's slot to dress her.
 */
#include "client/contest/ContestRankingListSlot.h"

#include "client/dressroom/CharSlot.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace stylist {

void ContestRankingListSlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_CharSlot", m_CharSlot);
    binder.Field("m_RankingLabel", m_RankingLabel);
    binder.Field("m_LikeCntLabel", m_LikeCntLabel);
    binder.Field("m_UserNameLabel", m_UserNameLabel);
    binder.Field("m_HouseMark", m_HouseMark);
}

// Parts the layout left unset are skipped. The house mark is switched both ways, so a row filled
// again for an ordinary entry loses it.
void ContestRankingListSlot::SetData(const DeckInfo& _pDeckInfo) {
    if (m_RankingLabel != nullptr) m_RankingLabel->SetText(engine::Format("{0}", _pDeckInfo.m_iRanking));
    if (m_LikeCntLabel != nullptr) m_LikeCntLabel->SetText(engine::Format("{0}", _pDeckInfo.m_iLikeCnt));
    if (m_UserNameLabel != nullptr) m_UserNameLabel->SetText(engine::Format("{0}", _pDeckInfo.m_UserName));
    if (m_CharSlot != nullptr) m_CharSlot->SetCostume(_pDeckInfo);
    if (m_HouseMark != nullptr) m_HouseMark->SetActive(_pDeckInfo.m_isHouse);
}

}  // namespace stylist
