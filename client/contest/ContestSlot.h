#pragma once
// One contest outfit on show: the heroine wearing it, the owner's nickname and
// a vote button (bound with the layout to ClickVote). The contest window's four
// entries and the town's first-place display use it.

#include <string>

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace stylist {

class CharSlot;

class ContestSlot : public engine::Component {
    ENGINE_COMPONENT(ContestSlot)
  public:
    CharSlot* m_CharSlot = nullptr;
    engine::Label* m_UserNameLabel = nullptr;
    // Optional, set with the layout: a line that says what the entry is (the town's card).
    engine::Label* m_CaptionLabel = nullptr;
    // A copy of the entry shown: the list it came from is refilled by the next
    // fetch or ranking answer while this slot may still show it.
    DeckInfo m_pDeckInfo;
    bool m_HasDeckInfo = false;

    void SetData(const DeckInfo& _pDeckInfo);
    void ClickVote();
    void SetCaption(const std::string& _text);

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
