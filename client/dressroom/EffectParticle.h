#pragma once
// One particle of an effect: a picture that twinkles in place, rises or
// falls through a stretch of the canvas, or glows, in a cycle of its own
// phase. Drawn by the sprite renderer on its object; moved only while its
// effect is shown, and started over when the effect is played again.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace stylist {

class EffectParticle : public engine::Component {
    ENGINE_COMPONENT(EffectParticle)
  public:
    enum class Motion { Twinkle, Rise, Fall, Glow };

    Motion m_Motion = Motion::Twinkle;
    // Seconds of one cycle, and where in it the particle starts (0 to 1).
    float m_Period = 2.0f;
    float m_Phase = 0.0f;
    // Canvas units a rising or falling particle covers in one cycle,
    // centred on its home.
    float m_Travel = 0.0f;
    // Where it rests and how large it is drawn, in its part's space.
    engine::Vec2 m_Home;
    engine::Vec2 m_Size;
    // Seconds since the effect was (re)started. A double: a float stops
    // counting single frames once an effect has been worn for some days.
    double m_Age = 0.0;

    // "twinkle", "rise", "fall", "glow"; false for any other name.
    static bool ParseMotion(std::string_view name, Motion& out);

    // Back to the start of the cycle, as the effect is played anew.
    void Restart();
    void Update() override;

  private:
    // Places and fades the particle for its age.
    void Apply();
};

}  // namespace stylist
