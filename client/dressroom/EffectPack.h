#pragma once
// A group of named visual effects under one object, played or stopped by
// name from animation events or the layout, their sounds at a fixed volume.
// An effect item's part carries one, made from the particles of its part
// file, and plays it for as long as the part is worn.

#include <string>
#include <vector>

#include "client/dressroom/CharPartLibrary.h"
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
    // The pack's object beneath an effect item's part.
    static constexpr const char* kPackNodeName = "EffectPack";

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

    // Makes a pack beneath `part` holding `effect` (hidden until played), its
    // particles drawn at their own order plus `orderRaise`.
    static EffectPack& MakeOn(engine::Node& part, const CharPartLibrary::Effect& effect, int orderRaise);

    void Start() override { Setup(); }
    void BindOps() override;

  private:
    engine::Node* FindEffect(const std::string& name) const;
};

}  // namespace stylist
