#pragma once
// The numeric id of a widget object. -1 marks a component without an id,
// which the registry ignores.

#include "engine/core/Component.h"

namespace stylist {

class GUI_ID : public engine::Component {
    ENGINE_COMPONENT(GUI_ID)
  public:
    static constexpr int kNoId = -1;

    int m_ID = kNoId;

    void DeclareFields(engine::FieldBinder& binder) override { binder.Value("m_ID", m_ID); }
    // A registered widget that goes away must not stay reachable by id.
    void OnDestroy() override;
};

}  // namespace stylist
