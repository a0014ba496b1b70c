#pragma once
// The item list's take-off button: empties the current category's slot.

#include "engine/core/Component.h"

namespace stylist {

class EmptySlot : public engine::Component {
    ENGINE_COMPONENT(EmptySlot)
  public:
    bool m_isUse = false;  // kept for the layout; not used

    void ClickBtn();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
