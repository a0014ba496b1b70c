/*
 * Checks playback through engine::SdlAudio with generated WAV files in a temporary resource
 * folder. Effects are judged by a running count of started sounds and music by whether it reports
 * playing, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "SdlFixture.h"
#include "engine/backends/sdl/SdlAudio.h"

namespace {

// A short 16-bit stereo WAV file.
std::string Wav() {
    // At 44100 frames a second this is 0.1 seconds; 4 bytes a frame make 17640 data bytes, and the
    // RIFF size below is 36 more, 17676.
    const std::uint32_t frames = 4410;
    const std::uint32_t dataBytes = frames * 4;
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out += "data";
    u32(dataBytes);
    // Left and right samples alternate along a sawtooth from 0 to 29700, within the signed 16-bit
    // range.
    for (std::uint32_t i = 0; i < frames * 2; ++i) u16(static_cast<std::uint16_t>((i % 100) * 300));
    return out;
}

TEST(SdlAudio, PlaysMusicAndEffectsOnTheDummyDevice) {
    stylist_test::TempFolder folder;
    folder.Write("assets/sounds/Click.wav", Wav());
    folder.Write("assets/sounds/Title.wav", Wav());
    engine::SdlAudio audio{engine::Resources(folder.Path())};
    ASSERT_TRUE(audio.HasDevice());

    audio.PlayEffect("Click", 0.3f, 1.0f);
    audio.PlayEffect("Click", 0.6f, 1.5f);  // a resampled copy
    audio.PlayEffect("NoSuchSound", 0.6f, 1.0f);
    // The unknown name is not counted, and the muted call below leaves the count at 2 as well.
    EXPECT_EQ(audio.EffectsStarted(), 2);
    audio.SetEffectsMuted(true);
    audio.PlayEffect("Click", 0.3f, 1.0f);
    EXPECT_EQ(audio.EffectsStarted(), 2);

    audio.SetMusicClip("Title");
    audio.SetMusicLoop(true);
    audio.SetMusicVolume(0.5f);
    audio.PlayMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.SetMusicClip("Missing");
    audio.PlayMusic();  // no clip: nothing plays, nothing breaks
    EXPECT_FALSE(audio.IsMusicPlaying());
}

}  // namespace
