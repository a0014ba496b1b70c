#pragma once
// The screen root's scaling style: constrained to the design size in play,
// flexible (one screen pixel per unit) while the heroine is captured.

#include "engine/core/Component.h"

namespace stylist {

class UIRoot : public engine::Component {
    ENGINE_COMPONENT(UIRoot)
  public:
    static constexpr int kFlexible = 0;
    static constexpr int kConstrained = 1;

    int scalingStyle = kConstrained;

    void DeclareFields(engine::FieldBinder& binder) override { binder.Value("scalingStyle", scalingStyle); }
};

}  // namespace stylist
