#pragma once
// One looping music channel and fire-and-forget effects. Clips are sound
// names, found under the resources' sounds folder by the backend.

#include <string>

namespace engine {

class Audio {
  public:
    virtual ~Audio() = default;

    // Music channel: the clip, whether it loops and its volume (0..1) are set
    // apart from starting it.
    virtual void SetMusicClip(const std::string& clip) = 0;
    virtual void SetMusicLoop(bool loop) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicMuted(bool muted) = 0;

    // Effects: played once on top of whatever plays; pitch 1 is normal.
    virtual void PlayEffect(const std::string& clip, float volume, float pitch) = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
};

}  // namespace engine
