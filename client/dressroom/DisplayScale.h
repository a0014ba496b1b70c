#pragma once
// Scales its object when it starts, for layouts that show a full-canvas
// picture smaller (the heroine is drawn on the 640 x 960 canvas).

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace stylist {

class DisplayScale : public engine::Component {
    ENGINE_COMPONENT(DisplayScale)
  public:
    float m_Scale = 1.0f;

    void Start() override { node().localScale = {m_Scale, m_Scale}; }
    void DeclareFields(engine::FieldBinder& binder) override { binder.Value("m_Scale", m_Scale); }
};

}  // namespace stylist
