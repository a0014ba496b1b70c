#pragma once
// engine::Audio on SDL2_mixer: the music channel streams one clip, effects
// play on free mixer channels. Without an audio device every call still
// keeps its state (what would play), so the game runs the same silently.

#include <map>
#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio final : public Audio {
  public:
    explicit SdlAudio(Resources resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void SetMusicClip(const std::string& clip) override;
    void SetMusicLoop(bool loop) override { m_MusicLoop = loop; }
    void SetMusicVolume(float volume) override;
    void PlayMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    void SetMusicMuted(bool muted) override;

    void PlayEffect(const std::string& clip, float volume, float pitch) override;
    void SetEffectsMuted(bool muted) override;

    bool HasDevice() const { return m_Open; }
    const std::string& MusicClip() const { return m_MusicClip; }
    // Effects started (played on a channel) since creation.
    int EffectsStarted() const { return m_EffectsStarted; }

  private:
    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Chunk* PitchedChunk(const std::string& clip, float pitch);
    void ApplyMusicVolume();

    Resources m_Resources;
    bool m_Open = false;
    int m_Frequency = 0;
    unsigned short m_Format = 0;
    int m_Channels = 0;

    std::string m_MusicClip;
    Mix_Music* m_Music = nullptr;
    std::string m_LoadedMusic;
    bool m_MusicLoop = true;
    float m_MusicVolume = 1.0f;
    bool m_MusicMuted = false;
    bool m_MusicWanted = false;  // playing as far as the game knows

    std::map<std::string, Mix_Chunk*> m_Chunks;
    std::map<std::pair<std::string, int>, Mix_Chunk*> m_Pitched;
    bool m_EffectsMuted = false;
    int m_EffectsStarted = 0;
};

}  // namespace engine
