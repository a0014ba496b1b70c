#include "client/dressroom/EffectPack.h"

#include "client/dressroom/EffectSound.h"
#include "engine/core/Node.h"

namespace stylist {

void EffectPack::BindOps() {
    ops.On("StopEffects", [this] { StopEffects(); });
    ops.On("FXSoundOn", [this] { SetFXSoundOnOff(true); });
    ops.On("FXSoundOff", [this] { SetFXSoundOnOff(false); });
}

void EffectPack::Setup() {
    if (!m_initOnce || !HasNode()) return;
    m_initOnce = false;
    m_Effects.clear();
    for (const auto& child : node().Children()) m_Effects.push_back(child.get());
    m_AudioSources.clear();
    node().GetComponentsInChildren(m_AudioSources, true);
    for (EffectSound* source : m_AudioSources) source->volume = kEffectVolume;
}

engine::Node* EffectPack::FindEffect(const std::string& name) const {
    for (engine::Node* effect : m_Effects) {
        if (effect->Name() == name) return effect;
    }
    return nullptr;
}

void EffectPack::PlayEffect(const std::string& _EffectName) {
    if (_EffectName.empty()) return;
    Setup();
    m_pCurOnEffect = FindEffect(_EffectName);
    if (m_pCurOnEffect == nullptr) return;
    // Hidden and shown again: the effect starts over, its sounds with it.
    m_pCurOnEffect->SetActive(false);
    m_pCurOnEffect->SetActive(true);
    std::vector<EffectSound*> sounds;
    m_pCurOnEffect->GetComponentsInChildren(sounds, false);
    for (EffectSound* sound : sounds) sound->Play();
}

void EffectPack::StopEffect(const std::string& _EffectName) {
    Setup();
    m_pCurOnEffect = FindEffect(_EffectName);
    if (m_pCurOnEffect != nullptr) m_pCurOnEffect->SetActive(false);
}

void EffectPack::StopEffects() {
    Setup();
    for (engine::Node* effect : m_Effects) effect->SetActive(false);
}

void EffectPack::SetFXSoundOnOff(bool _isPlay) {
    Setup();
    for (EffectSound* source : m_AudioSources) source->mute = !_isPlay;
}

}  // namespace stylist
