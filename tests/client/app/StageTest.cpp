// The game-room state machine, frame by frame, on a small scene of its own
// with stand-ins for the windows it opens.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/app/Stage.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/core/App.h"
#include "tables/GameTableManager.h"
#include "tests/client/app/ClientFixture.h"
#include "tests/client/app/ProbeWindow.h"

namespace stylist {
namespace {

using test::ProbeWindow;

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::HeadlessOptions options;
        options.dataFolder = m_Data.Path();
        options.cacheFolder = m_Data.Path();
        options.deviceId = "stage-test";
        engine::Platform platform = engine::MakeHeadlessPlatform(options);
        m_Audio = static_cast<engine::RecordingAudio*>(platform.audio.get());
        m_App = std::make_unique<engine::App>(std::move(platform));
        Main::ClearAll();
        m_Tables = std::make_unique<GameTableManager>(
            FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
        m_Tables->LoadGameTable();
        Main::m_GameTableManager = m_Tables.get();

        engine::Node& root = m_App->GetScene().Root();
        SFXManager& sound = root.AddChild("SFXManager").AddComponent<SFXManager>();
        sound.m_AudioSource = {"DM-CGS-01", "Casual Theme #5"};
        Main::m_SFXManager = &sound;
        for (const char* name : {"LoginWindow", "SelectCharWindow", "GoldPanel"}) {
            Main::RegisterByClassName(&root.AddChild(name).AddComponent<ProbeWindow>(name, &m_Journal));
        }
        m_Stage = &root.AddChild("Stage").AddComponent<Stage>();
        Main::m_Stage = m_Stage;
    }
    void TearDown() override {
        m_App.reset();
        Main::ClearAll();
    }

    test::TempFolder m_Data;
    std::unique_ptr<engine::App> m_App;
    std::unique_ptr<GameTableManager> m_Tables;
    engine::RecordingAudio* m_Audio = nullptr;
    Stage* m_Stage = nullptr;
    std::vector<std::string> m_Journal;
};

using Journal = std::vector<std::string>;

TEST_F(StageTest, TitleMusicOnTheFirstFrameThenTheLoginWindowOnTheNext) {
    m_App->RunFrames(1);
    EXPECT_EQ(m_Audio->MusicStarted(), std::vector<std::string>{"Casual Theme #5"});
    ASSERT_EQ(m_Audio->EffectsPlayed().size(), 1u);
    EXPECT_EQ(m_Audio->EffectsPlayed()[0].clip, "DM-CGS-01");
    EXPECT_EQ(m_Journal, Journal{"GoldPanel.CloseWindow"});
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::TITLE);
    EXPECT_FALSE(m_Stage->m_StateChangeOnceAction);

    m_App->RunFrames(1);
    EXPECT_EQ(m_Journal, (Journal{"GoldPanel.CloseWindow", "LoginWindow.OpenWindow"}));
    m_App->RunFrames(5);
    EXPECT_EQ(m_Journal.size(), 2u) << "a one-time action runs once";

    // Setting the current state again runs its action again.
    m_Stage->SetState(GAMEROOMSTATE::TITLE);
    m_App->RunFrames(1);
    EXPECT_EQ(m_Journal.back(), "LoginWindow.OpenWindow");
    EXPECT_EQ(m_Journal.size(), 3u);
}

TEST_F(StageTest, SignInSuspendsTheMachineWhichThenSeesOnlySelectChar) {
    int loginSteps = 0;
    m_Stage->m_LoginRequest = [this, &loginSteps]() -> engine::Step {
        ++loginSteps;
        co_await engine::WaitForSeconds(0.2f);
        // A successful answer sets TITLE, then SELECTCHAR.
        m_Stage->SetState(GAMEROOMSTATE::TITLE);
        m_Stage->SetState(GAMEROOMSTATE::SELECTCHAR);
    };
    m_App->RunFrames(2);  // title music, login window
    m_Journal.clear();

    m_Stage->SetState(GAMEROOMSTATE::LOGIN);
    m_App->RunFrames(1);
    EXPECT_EQ(loginSteps, 1);
    m_App->RunFor(0.3);
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::SELECTCHAR);
    EXPECT_EQ(m_Journal, Journal{"LoginWindow.CloseWindow"}) << "the login window is not opened again";

    // A state change during the one-second wait does not stop the dressing room.
    m_Stage->SetState(GAMEROOMSTATE::PLAYING);
    m_App->RunFor(0.8);
    EXPECT_EQ(m_Journal.size(), 1u);
    m_App->RunFor(0.3);
    EXPECT_EQ(m_Journal,
              (Journal{"LoginWindow.CloseWindow", "SelectCharWindow.OpenWindow", "GoldPanel.OpenWindow"}));
    EXPECT_EQ(loginSteps, 1);
}

TEST_F(StageTest, LoginWithoutAServerLinkLogsAndWaits) {
    m_App->RunFrames(2);
    base::ScopedLogCapture log;
    m_Stage->SetState(GAMEROOMSTATE::LOGIN);
    m_App->RunFrames(3);
    EXPECT_TRUE(log.Contains("no server link"));
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::LOGIN);
    EXPECT_TRUE(m_Stage->m_StateChangeOnceAction);
    // The machine still runs: a new state acts.
    m_Stage->SetState(GAMEROOMSTATE::TITLE);
    m_App->RunFrames(1);
    EXPECT_EQ(m_Journal.back(), "LoginWindow.OpenWindow");
}

TEST_F(StageTest, ReadyClosesTheDressingRoomThenPlaysOnTheNextFrame) {
    m_App->RunFrames(2);
    m_Stage->SetState(GAMEROOMSTATE::READY);
    m_App->RunFrames(1);
    EXPECT_EQ(m_Journal.back(), "SelectCharWindow.CloseWindow");
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::READY);
    m_App->RunFrames(2);
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::PLAYING);

    m_Stage->Reset();
    EXPECT_EQ(m_Stage->GetState(), GAMEROOMSTATE::SELECTCHAR);
    EXPECT_FALSE(m_Stage->m_StateChangeOnceAction);
}

}  // namespace
}  // namespace stylist
