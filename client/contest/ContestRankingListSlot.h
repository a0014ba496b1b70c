#pragma once
// One line of the contest ranking: place, likes, nickname and the heroine
// wearing the entry's outfit.

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace stylist {

class CharSlot;

class ContestRankingListSlot : public engine::Component {
    ENGINE_COMPONENT(ContestRankingListSlot)
  public:
    CharSlot* m_CharSlot = nullptr;
    engine::Label* m_RankingLabel = nullptr;
    engine::Label* m_LikeCntLabel = nullptr;
    engine::Label* m_UserNameLabel = nullptr;
    // Optional, set with the layout: shown on a house entry.
    engine::Node* m_HouseMark = nullptr;

    void SetData(const DeckInfo& _pDeckInfo);

    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
