#pragma once
// One saved costume in the list: the heroine wearing it, its number, and
// the load and delete buttons (bound with the layout).

#include "client/dressroom/DeckInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace stylist {

class CharSlot;

class DeckListSlot : public engine::Component {
    ENGINE_COMPONENT(DeckListSlot)
  public:
    bool m_isUse = false;
    CharSlot* m_CharSlot = nullptr;
    engine::Label* m_IndexLabel = nullptr;
    DeckInfo m_DeckInfo;

    // `number`: the costume's place in the player's list, from 1 (the server's
    // ids count every player's costumes and mean nothing to this one).
    void SetData(const DeckInfo& deck, int number);
    void ClickLoadBtn();
    void ClickDeleteBtn();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
