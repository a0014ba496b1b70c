#pragma once
// Animates a value from `m_From` to `m_To` over `m_Duration` seconds of game
// time along an easing curve. Every step reports the current value; the
// last step reports exactly `m_To` and then the finish callback runs once.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Easing.h"

namespace engine {

class Tween : public Component {
    ENGINE_COMPONENT(Tween)
  public:
    Tween() = default;
    // A copy takes the settings, not the callbacks (they belong to whoever set
    // them up) nor the running state.
    Tween(const Tween& other)
        : Component(other),
          m_From(other.m_From),
          m_To(other.m_To),
          m_Duration(other.m_Duration),
          m_Curve(other.m_Curve) {}

    float m_From = 0.0f;
    float m_To = 1.0f;
    float m_Duration = 1.0f;
    Ease m_Curve = Ease::Linear;
    std::function<void(float)> m_OnUpdate;
    std::function<void()> m_OnFinished;

    // Starts (or restarts) from the beginning.
    void Play();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    float Current() const { return m_Current; }

    // Moves the animation on by `seconds`; the frame loop calls it with the frame time.
    void Advance(float seconds);
    void Update() override;

  private:
    float m_Elapsed = 0.0f;
    float m_Current = 0.0f;
    bool m_Playing = false;
};

}  // namespace engine
