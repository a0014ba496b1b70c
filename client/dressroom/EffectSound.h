#pragma once
// A sound source inside an effect: its clip plays each time the effect is
// (re)started, at its own volume, unless muted or the sound-effect switch is off.

#include <string>

#include "engine/core/Component.h"

namespace stylist {

class EffectSound : public engine::Component {
    ENGINE_COMPONENT(EffectSound)
  public:
    std::string m_Clip;
    float volume = 1.0f;
    bool mute = false;

    // Plays the clip once; false when nothing was played.
    bool Play();

    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
