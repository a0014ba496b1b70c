// The options window in the real scene: the switches, their file, and the
// sound player following them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/app/ScriptRunner.h"
#include "client/app/Stage.h"
#include "client/options/PauseWindow.h"
#include "engine/ui/Toggle.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

using Window = PauseWindow;

// Each test writes an option file or leaves it out, builds the real scene over that folder, and
// then works the window through its methods or through taps on its widgets. Results are read in
// three places that must agree: the window's option state, the toggles, and the saved file, with
// the audio recorder showing whether sound followed. Start has to run first, since it creates the
// client and fetches the window pointer that the tests use.
class PauseWindowTest : public ::testing::Test {
  protected:
    // Builds the scene over a data folder holding `optionFile` (none when null).
    void Start(const char* optionFile) {
        // Written before the client is built, so the scene finds the file when it starts. Null
        // leaves the file absent, while "" creates an empty one; the tests treat these as separate
        // cases.
        if (optionFile != nullptr) m_Data.Write("OptionState", optionFile);
        m_Client = std::make_unique<test::TestClient>(m_Data);
        ASSERT_TRUE(m_Client->Build());
        m_Window = Main::m_PauseWindow;
        ASSERT_NE(m_Window, nullptr);
        // The clips, whatever the sounds folder holds.
        Main::m_SFXManager->m_AudioSource = {"DM-CGS-01", "Casual Theme #5", "Button"};
    }
    static bool ToggleOn(int id) { return GUI_IDManager::FindInID<engine::Toggle>(id)->Value(); }
    void Press(int id) {
        ScriptRunner::Outcome outcome = m_Client->Tap(id);
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(outcome.ok) << outcome.found;
    }
    std::string SavedFile() const { return m_Data.Read("OptionState"); }

    // Declared before the client so that it is destroyed after it: the folder outlives the client
    // that was built over it.
    test::TempFolder m_Data;
    std::unique_ptr<test::TestClient> m_Client;
    PauseWindow* m_Window = nullptr;
};

TEST_F(PauseWindowTest, NoFileMeansBothOn) {
    Start(nullptr);
    EXPECT_TRUE(m_Window->GetOptionOnOffState(OptionTypeIndex::BGM));
    EXPECT_TRUE(m_Window->GetOptionOnOffState(OptionTypeIndex::SoundFx));
    m_Window->OpenWindow();
    EXPECT_TRUE(m_Window->m_isVisible);
    EXPECT_TRUE(GUI_IDManager::FindNode(Window::kMainPanelId)->ActiveInHierarchy());
    EXPECT_TRUE(ToggleOn(Window::kBGMToggleId));
    EXPECT_TRUE(ToggleOn(Window::kSoundToggleId));
    EXPECT_FALSE(m_Data.Exists("OptionState")) << "opening writes nothing";
}

TEST_F(PauseWindowTest, MusicOffEffectsOnFromTheFile) {
    Start("0,1\n");
    m_Client->app->RunFrames(2);  // the title music is asked for and refused
    EXPECT_THAT(m_Client->audio->MusicStarted(), IsEmpty());
    // With "0,1" only music is off. An effect is played here to show that the two switches act
    // independently.
    Main::m_SFXManager->PlaySound("Button");
    EXPECT_FALSE(m_Client->audio->EffectsPlayed().empty());
    m_Window->OpenWindow();
    EXPECT_FALSE(ToggleOn(Window::kBGMToggleId));
    EXPECT_TRUE(ToggleOn(Window::kSoundToggleId));
}

TEST_F(PauseWindowTest, AnyValueButOneIsOff) {
    // 2 is a readable number, so the file is accepted, but only 1 means on. A test for non-zero
    // would wrongly turn the music on.
    Start("2,1");
    EXPECT_FALSE(m_Window->GetOptionOnOffState(OptionTypeIndex::BGM));
    m_Window->OpenWindow();
    EXPECT_FALSE(ToggleOn(Window::kBGMToggleId));
    EXPECT_TRUE(ToggleOn(Window::kSoundToggleId));
}

TEST_F(PauseWindowTest, PressingTheMusicSwitchOffAndOnWritesEachState) {
    Start(nullptr);
    // Lets the title music start, so that the first press has something to stop.
    m_Client->app->RunFrames(2);
    m_Window->OpenWindow();
    Press(Window::kBGMToggleId);
    EXPECT_EQ(SavedFile(), "0,1\n");
    EXPECT_FALSE(m_Client->audio->IsMusicPlaying());
    // Switching off also clears the remembered music name. The next press must both save "1,1" and
    // bring the music back.
    EXPECT_THAT(Main::m_SFXManager->m_LastPlayBGMFileName, IsEmpty());
    Press(Window::kBGMToggleId);
    EXPECT_EQ(SavedFile(), "1,1\n");
    EXPECT_TRUE(m_Client->audio->IsMusicPlaying());

    Press(Window::kSoundToggleId);
    EXPECT_EQ(SavedFile(), "1,0\n");
    EXPECT_FALSE(m_Window->GetOptionOnOffState(OptionTypeIndex::SoundFx));
}

TEST_F(PauseWindowTest, CloseAndContinue) {
    Start(nullptr);
    // The window has not been opened yet, so this press must not move the stage to PLAYING.
    m_Window->ClickContinue();
    EXPECT_NE(Main::m_Stage->GetState(), GAMEROOMSTATE::PLAYING) << "ignored while the window is hidden";
    m_Window->OpenWindow();
    m_Window->ClickContinue();
    EXPECT_FALSE(m_Window->m_isVisible);
    EXPECT_EQ(Main::m_Stage->GetState(), GAMEROOMSTATE::PLAYING);

    m_Window->OpenWindow();
    Press(Window::kCloseBtnId);
    EXPECT_FALSE(m_Window->m_isVisible);
    EXPECT_FALSE(GUI_IDManager::FindNode(Window::kMainPanelId)->ActiveInHierarchy());
}

// A damaged file is ignored as a whole: the defaults hold, nothing crashes.
class DamagedOptionFileTest : public PauseWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedOptionFileTest, KeepsTheDefaults) {
    Start(GetParam());
    // Both values are checked because a half-readable file must not be half applied: in "0,off"
    // the leading 0 is valid, yet music stays on.
    EXPECT_EQ(m_Window->m_OptionState, (std::array<int, 2>{1, 1}));
    m_Window->OpenWindow();
    EXPECT_TRUE(ToggleOn(Window::kBGMToggleId));
    // Starting from the defaults 1,1, one press of the effects switch gives "1,0", so nothing of
    // the damaged text is carried over.
    Press(Window::kSoundToggleId);
    EXPECT_EQ(SavedFile(), "1,0\n") << "the next press writes a sound file";
}

// The texts cover missing values, values that are not numbers, a wrong separator, and 99999999999,
// which does not fit the int the state is kept in.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedOptionFileTest,
                         ::testing::Values("", "\n", "0", "0,", "x,0", "0,off", "0;0", "99999999999,0",
                                           ",,"));

}  // namespace
}  // namespace stylist
