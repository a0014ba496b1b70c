/*
 * Builds a group of named effects from part data and starts, stops or mutes them by name. Each
 * direct child of the pack's node is one effect, with its particles and sounds beneath it. Setup
 * collects these children once, and the play, stop and mute methods call it first, so they also
 * work before Start has run. Children added after that are not found.
 */
#include "client/dressroom/EffectPack.h"

#include <string>

#include "client/dressroom/EffectParticle.h"
#include "client/dressroom/EffectSound.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace stylist {

void EffectPack::BindOps() {
    ops.On("StopEffects", [this] { StopEffects(); });
    ops.On("FXSoundOn", [this] { SetFXSoundOnOff(true); });
    ops.On("FXSoundOff", [this] { SetFXSoundOnOff(false); });
}

EffectPack& EffectPack::MakeOn(engine::Node& part, const CharPartLibrary::Effect& effect, int orderRaise) {
    engine::Node& packNode = part.AddChild(kPackNodeName);
    engine::Node& effectNode = packNode.AddChild(effect.name);
    // Hidden while it is being built, and left so until PlayEffect shows it.
    effectNode.SetActive(false);
    for (std::size_t k = 0; k < effect.particles.size(); ++k) {
        const CharPartLibrary::Particle& from = effect.particles[k];
        engine::Node& node = effectNode.AddChild(std::to_string(k));
        auto& renderer = node.AddComponent<engine::SpriteRenderer>();
        renderer.m_ImagePath = from.imagePath;
        renderer.m_Size = from.size;
        renderer.sortingOrder = from.order + orderRaise;
        auto& particle = node.AddComponent<EffectParticle>();
        particle.m_Motion = effect.motion;
        particle.m_Period = effect.period;
        particle.m_Phase = from.phase;
        particle.m_Travel = effect.travel;
        particle.m_Home = from.center;
        particle.m_Size = from.size;
        // Comes after the fields are set and the renderer exists, since Restart applies the pose
        // at once from both.
        particle.Restart();
    }
    // Added last, when the effect node is in place for Setup to collect.
    return packNode.AddComponent<EffectPack>();
}

void EffectPack::Setup() {
    // Without a node the flag stays set, so a later call can still do the collecting.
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
        // With two effects of one name, the first child wins.
        if (effect->Name() == name) return effect;
    }
    return nullptr;
}

void EffectPack::PlayEffect(const std::string& _EffectName) {
    if (_EffectName.empty()) return;
    Setup();
    m_pCurOnEffect = FindEffect(_EffectName);
    // An unknown name ends here and leaves the effects already showing as they are; a known one
    // does not hide the others either.
    if (m_pCurOnEffect == nullptr) return;
    // Hidden and shown again: the effect starts over, its sounds with it.
    m_pCurOnEffect->SetActive(false);
    m_pCurOnEffect->SetActive(true);
    std::vector<EffectParticle*> particles;
    m_pCurOnEffect->GetComponentsInChildren(particles, false);
    // Puts each particle back to age 0, so they start together, set apart by their phases alone.
    for (EffectParticle* particle : particles) particle->Restart();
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
