#pragma once
// Audio without a sound device: it keeps the state a real one would have and
// records every request, for tests and headless runs.

#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

struct AudioRequest {
    enum class Kind {
        SetMusicClip,
        SetMusicLoop,
        SetMusicVolume,
        PlayMusic,
        StopMusic,
        MuteMusic,
        PlayEffect,
        MuteEffects
    };
    Kind kind;
    std::string clip;
    float volume = 0.0f;
    float pitch = 1.0f;
    bool flag = false;
};

class RecordingAudio final : public Audio {
  public:
    void SetMusicClip(const std::string& clip) override;
    void SetMusicLoop(bool loop) override;
    void SetMusicVolume(float volume) override;
    void PlayMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return m_MusicPlaying; }
    void SetMusicMuted(bool muted) override;
    void PlayEffect(const std::string& clip, float volume, float pitch) override;
    void SetEffectsMuted(bool muted) override;

    // What the music channel holds now.
    const std::string& MusicClip() const { return m_MusicClip; }
    bool MusicLoops() const { return m_MusicLoop; }
    float MusicVolume() const { return m_MusicVolume; }
    bool MusicMuted() const { return m_MusicMuted; }
    bool EffectsMuted() const { return m_EffectsMuted; }
    // Clips the music channel started, in order.
    std::vector<std::string> MusicStarted() const;
    // Effects played (muted effects are recorded as requests but not here).
    const std::vector<AudioRequest>& EffectsPlayed() const { return m_Effects; }
    const std::vector<AudioRequest>& Requests() const { return m_Requests; }
    void Clear();

  private:
    std::vector<AudioRequest> m_Requests;
    std::vector<AudioRequest> m_Effects;
    std::string m_MusicClip;
    bool m_MusicLoop = false;
    float m_MusicVolume = 1.0f;
    bool m_MusicPlaying = false;
    bool m_MusicMuted = false;
    bool m_EffectsMuted = false;
};

}  // namespace engine
