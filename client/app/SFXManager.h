#pragma once
// Music and sound effects by name. The sound table says whether a name is
// music and at which volume; the options window's switches say whether
// music and effects play at all. One channel loops the music; effects are
// fire-and-forget.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Audio;
}

namespace stylist {

class SFXManager : public engine::Component {
    ENGINE_COMPONENT(SFXManager)
  public:
    static constexpr float kEffectVolumeListed = 0.3f;    // an effect with a sound-table row
    static constexpr float kEffectVolumeUnlisted = 0.6f;  // a name the table lacks
    static constexpr const char* kBattleName = "Battle";  // stands for one of Battle01..Battle05
    static constexpr int kBattleCount = 5;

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

    void Start() override;

    // Clip names (file stems of .wav and .ogg files) under the resources' sounds folder.
    static std::vector<std::string> ListClips(const std::filesystem::path& resourceRoot);

  private:
    engine::Audio* EffectsChannel() const;
    static bool SwitchOn(bool music);
};

}  // namespace stylist
