#pragma once
// A picture chosen by sprite name, tinted by the widget colour. The fill
// amount cuts it from the left (progress bars and timers use it).

#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite : public Widget {
    ENGINE_COMPONENT(Sprite)
  public:
    std::string m_SpriteName;
    float m_FillAmount = 1.0f;

    bool IsDrawn() const override { return true; }
    void SetSpriteName(std::string_view name) { m_SpriteName = name; }
    void SetFillAmount(float amount);

    void DeclareFields(FieldBinder& binder) override;
};

}  // namespace engine
