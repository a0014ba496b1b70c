#pragma once
// Shows the frame rate in a label: one over the smoothed frame duration.

#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace stylist {

class FPSSHOW : public engine::Component {
    ENGINE_COMPONENT(FPSSHOW)
  public:
    static constexpr const char* kFormat = "{0:N0} FPS";
    // Weight of the newest frame in the running average.
    static constexpr float kSmoothing = 0.1f;

    engine::Label* m_Text = nullptr;

    void Update() override;
    void DeclareFields(engine::FieldBinder& binder) override;

    float SmoothedFrameSeconds() const { return m_Smoothed; }

  private:
    float m_Smoothed = 0.0f;
};

}  // namespace stylist
