#pragma once
// Music and sound effects by name. The sound table says whether a name is
// music and at which volume; the options window's switches say whether
// music and effects play at all. One channel loops the music; effects are
// fire-and-forget. Every press of a button or switch sounds through one
// hook: a press whose handlers play no effect of their own gets the button
// click at the end of the frame, so a specific effect (a tab, a try-on, the
// shutter) replaces the click rather than playing over it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Audio;
class EventBindings;
class Node;
}  // namespace engine

namespace stylist {

class SFXManager : public engine::Component {
    ENGINE_COMPONENT(SFXManager)
  public:
    static constexpr float kEffectVolumeListed = 0.3f;    // an effect with a sound-table row
    static constexpr float kEffectVolumeUnlisted = 0.6f;  // a name the table lacks
    static constexpr const char* kBattleName = "Battle";  // stands for one of Battle01..Battle05
    static constexpr int kBattleCount = 5;

    // The contest's and the town's music loops.
    static constexpr const char* kContestMusic = "Contest Theme";
    static constexpr const char* kTownMusic = "Town Theme";
    // The effects of the player's actions.
    static constexpr const char* kButtonSound = "Button";
    static constexpr const char* kTabSound = "Tab";
    static constexpr const char* kEquipSound = "Equip";
    static constexpr const char* kPurchaseSound = "Purchase";
    static constexpr const char* kRewardSound = "Reward";
    static constexpr const char* kErrorSound = "Error";
    static constexpr const char* kPopupSound = "Popup";
    static constexpr const char* kShutterSound = "Shutter";
    static constexpr const char* kVoteSound = "Vote";

    // The clips supplied with the build, by name (filled at start from the sounds folder).
    std::vector<std::string> m_AudioSource;
    // The music channel, there once the manager has started.
    engine::Audio* m_BGMAudioAource = nullptr;
    std::string m_LastPlayBGMFileName;

    // Uniform integer in [low, high]; replaceable for tests.
    std::function<int(int low, int high)> m_Random;

    void PlaySound(std::string _SFXFileName, bool IgnoreOption = false, float _fPitch = 1.0f);
    void ActiveBGM(bool _isActive);
    // The first clip of that name, or nothing.
    std::optional<std::string> FindSoundClip(const std::string& _SFXFileName) const;

    // Puts the press hook first on every button and switch under `root`
    // (inactive ones and list templates too, so that copies carry it). Once
    // per control; bindings made later run after it.
    void HookPresses(engine::Node& root);
    // The hook: a press happened now.
    void PressStarted();

    void BindOps() override;
    void Start() override;
    void LateUpdate() override;

    // Clip names (file stems of .wav and .ogg files) under the resources' sounds folder.
    static std::vector<std::string> ListClips(const std::filesystem::path& resourceRoot);

  private:
    void HookFirst(engine::EventBindings& bindings);
    engine::Audio* EffectsChannel() const;

    int m_EffectsAsked = 0;  // effect requests so far, played or switched off
    bool m_PressPending = false;
    int m_EffectsAtPress = 0;
    static bool SwitchOn(bool music);
};

}  // namespace stylist
