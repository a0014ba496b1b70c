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

    void SetData(const DeckInfo& deck);
    void ClickLoadBtn();
    void ClickDeleteBtn();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
