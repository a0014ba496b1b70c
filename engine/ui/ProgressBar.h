#pragma once
// A bar from 0 to 1 that drives the fill of its foreground sprite.

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

class ProgressBar : public Widget {
    ENGINE_COMPONENT(ProgressBar)
  public:
    float m_Value = 0.0f;
    Sprite* m_Foreground = nullptr;

    float Value() const { return m_Value; }
    void SetValue(float value);

    void Start() override { SetValue(m_Value); }
    void DeclareFields(FieldBinder& binder) override;
};

}  // namespace engine
