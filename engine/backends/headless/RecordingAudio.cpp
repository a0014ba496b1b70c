/*
 * Plays nothing, but keeps the state of one music channel and a log of requests. Each call is
 * logged and then applied to the state, which the queries read. Effects go into a second list as
 * well, unless they are muted.
 */
#include "engine/backends/headless/RecordingAudio.h"

namespace engine {

using Kind = AudioRequest::Kind;

void RecordingAudio::SetMusicClip(const std::string& clip) {
    m_Requests.push_back({Kind::SetMusicClip, clip});
    // A new clip replaces what played, as on a real channel.
    if (clip != m_MusicClip) m_MusicPlaying = false;
    // Setting the same clip again leaves the playing flag as it was.
    m_MusicClip = clip;
}

void RecordingAudio::SetMusicLoop(bool loop) {
    // The 0.0f and 1.0f only fill the volume and pitch fields so that the flag can be given.
    m_Requests.push_back({Kind::SetMusicLoop, {}, 0.0f, 1.0f, loop});
    m_MusicLoop = loop;
}

void RecordingAudio::SetMusicVolume(float volume) {
    m_Requests.push_back({Kind::SetMusicVolume, {}, volume});
    m_MusicVolume = volume;
}

void RecordingAudio::PlayMusic() {
    // The current clip and volume are copied into the request, so MusicStarted can still name the
    // clip after the channel has moved on.
    m_Requests.push_back({Kind::PlayMusic, m_MusicClip, m_MusicVolume});
    // Playing with no clip set is logged but starts nothing, and MusicStarted skips it.
    m_MusicPlaying = !m_MusicClip.empty();
}

void RecordingAudio::StopMusic() {
    m_Requests.push_back({Kind::StopMusic, m_MusicClip});
    m_MusicPlaying = false;
}

void RecordingAudio::SetMusicMuted(bool muted) {
    m_Requests.push_back({Kind::MuteMusic, {}, 0.0f, 1.0f, muted});
    m_MusicMuted = muted;
}

void RecordingAudio::PlayEffect(const std::string& clip, float volume, float pitch) {
    AudioRequest request{Kind::PlayEffect, clip, volume, pitch};
    m_Requests.push_back(request);
    if (!m_EffectsMuted) m_Effects.push_back(request);
}

void RecordingAudio::SetEffectsMuted(bool muted) {
    m_Requests.push_back({Kind::MuteEffects, {}, 0.0f, 1.0f, muted});
    m_EffectsMuted = muted;
}

std::vector<std::string> RecordingAudio::MusicStarted() const {
    std::vector<std::string> clips;
    for (const AudioRequest& request : m_Requests) {
        if (request.kind == Kind::PlayMusic && !request.clip.empty()) clips.push_back(request.clip);
    }
    return clips;
}

// Forgets the records only. Clip, volume, mute and playing state stay as they are.
void RecordingAudio::Clear() {
    m_Requests.clear();
    m_Effects.clear();
}

}  // namespace engine
