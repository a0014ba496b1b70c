/*
 * Plays one music clip and short effects through SDL2_mixer, and keeps the music state even when
 * no device could be opened. m_Open guards the mixer calls made after construction. PlayMusic
 * loads the clip chosen by SetMusicClip when it differs from the loaded one. PlayEffect takes its
 * sound from Chunk's cache by name, or from PitchedChunk's cache of resampled copies. Both caches
 * own their chunks until eviction or destruction.
 */
#include "engine/backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/Log.h"
#include "engine/backends/sdl/PcmResample.h"

namespace engine {
namespace {

constexpr int kMixChannels = 16;
// Pitched copies are kept per hundredth of pitch; a few dozen cover play.
constexpr std::size_t kMaxPitched = 48;

// Maps 0 .. 1 to 0 .. MIX_MAX_VOLUME (128), so 0.5 gives 64.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(Resources resources) : m_Resources(std::move(resources)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        base::LogWarning("audio: no audio subsystem (", SDL_GetError(), "); the game plays silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        base::LogWarning("audio: no audio device (", Mix_GetError(), "); the game plays silently");
        // Undoes the successful init above, since the destructor returns early when m_Open is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_Open = true;
    Mix_AllocateChannels(kMixChannels);
    // PitchedChunk reads sample bytes by this format and channel count, so they come from the
    // opened device and not from the values requested.
    Mix_QuerySpec(&m_Frequency, &m_Format, &m_Channels);
}

SdlAudio::~SdlAudio() {
    if (!m_Open) return;
    // Playback stops before the sounds are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, chunk] : m_Pitched) Mix_FreeChunk(chunk);
    for (auto& [name, chunk] : m_Chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (m_Music) Mix_FreeMusic(m_Music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SetMusicClip(const std::string& clip) {
    m_MusicClip = clip;
}

void SdlAudio::SetMusicVolume(float volume) {
    m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void SdlAudio::ApplyMusicVolume() {
    // Muting leaves m_MusicVolume alone, so unmuting restores the last volume set, even one set
    // while muted.
    if (m_Open) Mix_VolumeMusic(m_MusicMuted ? 0 : ToMixVolume(m_MusicVolume));
}

void SdlAudio::PlayMusic() {
    if (m_MusicClip.empty()) {
        base::LogDebug("audio: no music clip to play");
        return;
    }
    // Set before the device check, so that IsMusicPlaying also answers true in a silent game.
    m_MusicWanted = true;
    if (!m_Open) return;
    // Replaying the same clip skips the load and starts it again from the beginning.
    if (m_LoadedMusic != m_MusicClip) {
        if (m_Music) {
            Mix_HaltMusic();
            Mix_FreeMusic(m_Music);
            m_Music = nullptr;
        }
        // Recorded before loading: a clip that is missing or unreadable leaves m_Music null and is
        // not tried again until another clip has been loaded in its place.
        m_LoadedMusic = m_MusicClip;
        const auto path = m_Resources.SoundPath(m_MusicClip);
        if (path.empty()) {
            base::LogDebug("audio: no music named ", m_MusicClip);
        } else if (!(m_Music = Mix_LoadMUS(path.string().c_str()))) {
            base::LogWarning("audio: cannot read ", path.string(), ": ", Mix_GetError());
        }
    }
    if (!m_Music) return;
    ApplyMusicVolume();
    // -1 repeats without end, 1 plays once.
    if (Mix_PlayMusic(m_Music, m_MusicLoop ? -1 : 1) != 0) base::LogWarning("audio: ", Mix_GetError());
}

void SdlAudio::StopMusic() {
    m_MusicWanted = false;
    if (m_Open) Mix_HaltMusic();
}

bool SdlAudio::IsMusicPlaying() const {
    if (!m_Open) return m_MusicWanted;
    // With a device, a clip that has run out counts as stopped although it is still wanted.
    return m_MusicWanted && Mix_PlayingMusic() != 0;
}

void SdlAudio::SetMusicMuted(bool muted) {
    m_MusicMuted = muted;
    ApplyMusicVolume();
}

void SdlAudio::SetEffectsMuted(bool muted) {
    m_EffectsMuted = muted;
    // Cuts off effects already sounding; music has its own channel and goes on.
    if (muted && m_Open) Mix_HaltChannel(-1);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    auto found = m_Chunks.find(clip);
    if (found != m_Chunks.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    const auto path = m_Resources.SoundPath(clip);
    if (path.empty()) {
        base::LogDebug("audio: no sound named ", clip);
    } else if (!(chunk = Mix_LoadWAV(path.string().c_str()))) {
        base::LogWarning("audio: cannot read ", path.string(), ": ", Mix_GetError());
    }
    m_Chunks.emplace(clip, chunk);  // a missing sound is remembered too: looked up once
    return chunk;
}

Mix_Chunk* SdlAudio::PitchedChunk(const std::string& clip, float pitch) {
    Mix_Chunk* original = Chunk(clip);
    if (!original) return nullptr;
    // Rounding to hundredths lets close pitches share a copy: 1.254 becomes key 125 and is played
    // at 1.25. Key 100 needs no copy.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
    if (key == 100 || m_Format != AUDIO_S16SYS || m_Channels <= 0) return original;
    const auto found = m_Pitched.find({clip, key});
    if (found != m_Pitched.end()) return found->second;
    if (m_Pitched.size() >= kMaxPitched) {
        // The map is sorted by clip name and then pitch, so the entry dropped is the first in that
        // order, not the oldest.
        Mix_FreeChunk(m_Pitched.begin()->second);  // halts it if it still plays
        m_Pitched.erase(m_Pitched.begin());
    }
    std::vector<std::int16_t> samples(original->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), original->abuf, samples.size() * sizeof(std::int16_t));
    const std::vector<std::int16_t> pitched = ResamplePitch(samples, m_Channels, key / 100.0f);
    const auto bytes = static_cast<Uint32>(pitched.size() * sizeof(std::int16_t));
    // Must come from SDL_malloc, because the mixer releases the buffer with SDL's own free. If
    // this or the wrapping below fails, the effect plays at its original pitch.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buffer) return original;
    std::memcpy(buffer, pitched.data(), bytes);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, bytes);
    if (!chunk) {
        SDL_free(buffer);
        return original;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    m_Pitched.emplace(std::make_pair(clip, key), chunk);
    return chunk;
}

void SdlAudio::PlayEffect(const std::string& clip, float volume, float pitch) {
    if (m_EffectsMuted || clip.empty() || !m_Open) return;
    Mix_Chunk* chunk = PitchedChunk(clip, pitch);
    if (!chunk) return;
    // -1 picks a free channel; with all 16 busy the effect is dropped and not counted.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        base::LogDebug("audio: no free channel for ", clip);
        return;
    }
    // A channel keeps its volume from the effect before, so it is set on each start.
    Mix_Volume(channel, ToMixVolume(volume));
    ++m_EffectsStarted;
}

}  // namespace engine
