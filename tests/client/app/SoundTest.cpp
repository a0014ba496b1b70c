// Music and effects against the shipped sound table and the option switches.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/options/PauseWindow.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/core/App.h"
#include "tables/GameTableManager.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

// Runs an SFXManager in a small engine::App whose audio platform records what it is told to play,
// and checks the recording. SetUp loads the game tables from the source tree, publishes them and
// the options window through Main's static pointers, and gives the manager a fixed clip list. The
// tests set the two option switches, call the manager directly and read the clips, volumes and
// start counts back through m_Audio.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Platform platform;
        auto audio = std::make_unique<engine::RecordingAudio>();
        // Taken before the move: the app owns the audio from then on, and this pointer is good
        // only while the app lives.
        m_Audio = audio.get();
        platform.audio = std::move(audio);
        m_App = std::make_unique<engine::App>(std::move(platform));
        Main::ClearAll();
        m_Tables = std::make_unique<GameTableManager>(
            FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
        m_Tables->LoadGameTable();
        Main::m_GameTableManager = m_Tables.get();
        m_Options = &m_App->GetScene().Root().AddChild("Options").AddComponent<PauseWindow>();
        Main::m_PauseWindow = m_Options;
        m_Sound = &m_App->GetScene().Root().AddChild("Sound").AddComponent<SFXManager>();
        m_Sound->m_AudioSource = {"Casual Theme #5", "Button",   "Zap",      "Battle",  "Battle01",
                                  "Battle02",        "Battle03", "Battle04", "Battle05"};
        m_App->RunFrames(1);  // the music channel is made at start
    }
    void TearDown() override {
        // The app goes first, so its components are destroyed while the tables and Main's pointers
        // still stand.
        m_App.reset();
        Main::ClearAll();
    }

    // Writes the state and nothing more; a test that wants music to react has to call ActiveBGM
    // itself.
    void Switches(int music, int effects) { m_Options->m_OptionState = {music, effects}; }

    std::unique_ptr<engine::App> m_App;
    std::unique_ptr<GameTableManager> m_Tables;
    engine::RecordingAudio* m_Audio = nullptr;
    PauseWindow* m_Options = nullptr;
    SFXManager* m_Sound = nullptr;
};

constexpr const char* kMusic = "Casual Theme #5";  // music in the shipped table, volume 0.5

TEST_F(SoundTest, MusicWithTheSwitchOffIsSetButStartsOnlyWhenSwitchedOn) {
    Switches(0, 1);
    m_Sound->PlaySound(kMusic);
    EXPECT_EQ(m_Audio->MusicClip(), kMusic);
    EXPECT_TRUE(m_Audio->MusicLoops());
    EXPECT_FLOAT_EQ(m_Audio->MusicVolume(), 0.5f);
    EXPECT_FALSE(m_Audio->IsMusicPlaying());
    EXPECT_EQ(m_Sound->m_LastPlayBGMFileName, kMusic);

    Switches(1, 1);
    m_Sound->ActiveBGM(true);
    // One entry in all: the earlier PlaySound chose the clip, volume and loop but added no start.
    EXPECT_EQ(m_Audio->MusicStarted(), std::vector<std::string>{kMusic});
}

TEST_F(SoundTest, TheSameMusicTwiceStartsOnceAndSwitchingOffForgetsIt) {
    // Switches is not called here, so the test relies on the options window beginning with music
    // on.
    m_Sound->PlaySound(kMusic);
    m_Sound->PlaySound(kMusic);
    EXPECT_EQ(m_Audio->MusicStarted().size(), 1u);

    // Forgetting the name is what lets the same clip start again below, taking the count from 1 to
    // 2.
    m_Sound->ActiveBGM(false);
    EXPECT_FALSE(m_Audio->IsMusicPlaying());
    EXPECT_THAT(m_Sound->m_LastPlayBGMFileName, IsEmpty());
    m_Sound->PlaySound(kMusic);
    EXPECT_EQ(m_Audio->MusicStarted().size(), 2u);

    // The override plays music even when it is current and switched off.
    Switches(0, 1);
    m_Sound->PlaySound(kMusic, true);
    EXPECT_EQ(m_Audio->MusicStarted().size(), 3u);
}

TEST_F(SoundTest, EffectVolumeDependsOnlyOnWhetherTheTableListsIt) {
    m_Sound->PlaySound("Button", false, 1.5f);  // listed with volume 0.6
    m_Sound->PlaySound("Zap");                  // not in the table
    ASSERT_EQ(m_Audio->EffectsPlayed().size(), 2u);
    EXPECT_EQ(m_Audio->EffectsPlayed()[0].clip, "Button");
    // Being listed lowers the volume: Button comes out at 0.3 although its row says 0.6, while
    // Zap, without a row, gets 0.6.
    EXPECT_FLOAT_EQ(m_Audio->EffectsPlayed()[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(m_Audio->EffectsPlayed()[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(m_Audio->EffectsPlayed()[1].volume, 0.6f);

    m_Sound->PlaySound("NoSuchClip");
    EXPECT_EQ(m_Audio->EffectsPlayed().size(), 2u) << "a name without a clip plays nothing";
}

TEST_F(SoundTest, TheEffectsSwitchAndItsOverride) {
    Switches(1, 0);
    m_Sound->PlaySound("Button");
    EXPECT_THAT(m_Audio->EffectsPlayed(), IsEmpty());
    m_Sound->PlaySound("Button", true);
    EXPECT_EQ(m_Audio->EffectsPlayed().size(), 1u);
    Switches(1, 2);  // only 1 counts as on
    m_Sound->PlaySound("Button");
    EXPECT_EQ(m_Audio->EffectsPlayed().size(), 1u);
}

TEST_F(SoundTest, BattlePicksOneOfFiveAndNeverItself) {
    int next = 0;
    // Replaces chance with a fixed run: next goes 0 to 4, so the picks are 1, 2, 3, 4, 5. The
    // bounds are checked too, both ends included.
    m_Sound->m_Random = [&next](int low, int high) {
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 5);
        return low + (next++ % 5);
    };
    for (int i = 0; i < 5; ++i) m_Sound->PlaySound("Battle");
    // The clip list also holds a plain "Battle", so the numbered names below show that the request
    // is not played literally.
    ASSERT_EQ(m_Audio->EffectsPlayed().size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Audio->EffectsPlayed()[i].clip, "Battle0" + std::to_string(i + 1));
}

TEST_F(SoundTest, FindSoundClipSkipsEmptyEntries) {
    m_Sound->m_AudioSource = {"", "Tab"};
    EXPECT_EQ(m_Sound->FindSoundClip("Tab"), "Tab");
    // The list does contain an empty entry, yet asking for it finds nothing.
    EXPECT_EQ(m_Sound->FindSoundClip(""), std::nullopt);
    // The match is case-sensitive: "tab" does not find "Tab".
    EXPECT_EQ(m_Sound->FindSoundClip("tab"), std::nullopt);
}

}  // namespace
}  // namespace stylist
