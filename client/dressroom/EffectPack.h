#pragma once
// A group of named visual effects under one object, played or stopped by
// name from animation events or the layout, their sounds at a fixed volume.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace stylist {

class EffectSound;

class EffectPack : public engine::Component {
    ENGINE_COMPONENT(EffectPack)
  public:
    static constexpr float kEffectVolume = 0.6f;

    EffectPack() = default;
    // A copy collects its own effects and sources when it starts.
    EffectPack(const EffectPack& other) : engine::Component(other), m_isFXSoundOn(other.m_isFXSoundOn) {}

    std::vector<engine::Node*> m_Effects;
    engine::Node* m_pCurOnEffect = nullptr;
    std::vector<EffectSound*> m_AudioSources;
    bool m_initOnce = true;
    bool m_isFXSoundOn = true;

    // Collects the effects and sound sources (once; guarded by m_initOnce).
    void Setup();
    // Restarts the named effect (hidden and shown again); "" does nothing.
    void PlayEffect(const std::string& _EffectName);
    void StopEffect(const std::string& _EffectName);
    void StopEffects();
    // Mutes (false) or unmutes (true) every sound source of the pack.
    void SetFXSoundOnOff(bool _isPlay);

    void Start() override { Setup(); }
    void BindOps() override;

  private:
    engine::Node* FindEffect(const std::string& name) const;
};

}  // namespace stylist
