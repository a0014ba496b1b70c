// The game-room state machine, frame by frame, on the real scene: the
// windows it opens and closes, the title sounds, and a sign-in step of the
// test's own in place of the server exchange.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/Stage.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "engine/ui/Sprite.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_Client.Build()); }

    Stage& TheStage() { return *Main::m_Stage; }
    // The stage's windows that show now, in a fixed order.
    static std::vector<std::string> Showing() {
        std::vector<std::string> shown;
        if (Main::m_LoginWindow->m_isVisible) shown.push_back("LoginWindow");
        if (Main::m_SelectCharWindow->m_isVisible) shown.push_back("SelectCharWindow");
        if (Main::m_GoldPanel->m_isVisible) shown.push_back("GoldPanel");
        return shown;
    }

    test::HeadlessClient m_Client{{.deviceId = "stage-test"}};
};

TEST_F(StageTest, TitleMusicOnTheFirstFrameThenTheLoginWindowOnTheNext) {
    Main::m_GoldPanel->OpenWindow();  // shown, so that the first frame's close is seen
    m_Client.Frames(1);
    EXPECT_THAT(m_Client.audio->MusicStarted(), ElementsAre(Stage::kTitleMusic));
    ASSERT_EQ(m_Client.audio->EffectsPlayed().size(), 1u);
    EXPECT_EQ(m_Client.audio->EffectsPlayed()[0].clip, Stage::kTitleEffect);
    EXPECT_THAT(Showing(), IsEmpty()) << "the currency panel closes; the login window waits a frame";
    EXPECT_EQ(TheStage().GetState(), GAMEROOMSTATE::TITLE);
    EXPECT_FALSE(TheStage().m_StateChangeOnceAction);

    m_Client.Frames(1);
    EXPECT_THAT(Showing(), ElementsAre("LoginWindow"));
    Main::m_LoginWindow->CloseWindow();
    m_Client.Frames(5);
    EXPECT_THAT(Showing(), IsEmpty()) << "a one-time action runs once";

    // Setting the current state again runs its action again.
    TheStage().SetState(GAMEROOMSTATE::TITLE);
    m_Client.Frames(1);
    EXPECT_THAT(Showing(), ElementsAre("LoginWindow"));
}

TEST_F(StageTest, SignInSuspendsTheMachineWhichThenSeesOnlySelectChar) {
    m_Client.Frames(2);  // title music, login window
    ASSERT_THAT(Showing(), ElementsAre("LoginWindow"));
    int loginSteps = 0;
    Stage& stage = TheStage();
    stage.m_LoginRequest = [&stage, &loginSteps]() -> engine::Step {
        ++loginSteps;
        co_await engine::WaitForSeconds(0.2f);
        // A successful answer sets TITLE, then SELECTCHAR.
        stage.SetState(GAMEROOMSTATE::TITLE);
        stage.SetState(GAMEROOMSTATE::SELECTCHAR);
    };
    // Only opening the login window sets its title picture: a trace of TITLE's action.
    auto* title = GUI_IDManager::FindInID<engine::Sprite>(LoginWindow::kTitleSpriteId);
    ASSERT_NE(title, nullptr);
    title->SetSpriteName("not-reopened");

    stage.SetState(GAMEROOMSTATE::LOGIN);
    m_Client.Frames(1);
    EXPECT_EQ(loginSteps, 1);
    m_Client.RunFor(0.3);
    EXPECT_EQ(stage.GetState(), GAMEROOMSTATE::SELECTCHAR);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(title->m_SpriteName, "not-reopened") << "the login window is not opened again";

    // A state change during the one-second wait does not stop the dressing room.
    stage.SetState(GAMEROOMSTATE::PLAYING);
    m_Client.RunFor(0.8);
    EXPECT_THAT(Showing(), IsEmpty());
    m_Client.RunFor(0.3);
    EXPECT_THAT(Showing(), ElementsAre("SelectCharWindow", "GoldPanel"));
    EXPECT_EQ(loginSteps, 1);
}

TEST_F(StageTest, LoginWithoutAServerLinkLogsAndWaits) {
    m_Client.Frames(2);
    TheStage().m_LoginRequest = nullptr;
    Main::m_LoginWindow->CloseWindow();
    base::ScopedLogCapture log;
    TheStage().SetState(GAMEROOMSTATE::LOGIN);
    m_Client.Frames(3);
    EXPECT_THAT(log.Text(), HasSubstr("no server link"));
    EXPECT_EQ(TheStage().GetState(), GAMEROOMSTATE::LOGIN);
    EXPECT_TRUE(TheStage().m_StateChangeOnceAction);
    // The machine still runs: a new state acts.
    TheStage().SetState(GAMEROOMSTATE::TITLE);
    m_Client.Frames(1);
    EXPECT_THAT(Showing(), ElementsAre("LoginWindow"));
}

TEST_F(StageTest, ReadyClosesTheDressingRoomThenPlaysOnTheNextFrame) {
    m_Client.Frames(2);
    Main::m_LoginWindow->CloseWindow();
    Main::m_SelectCharWindow->OpenWindow();
    TheStage().SetState(GAMEROOMSTATE::READY);
    m_Client.Frames(1);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(TheStage().GetState(), GAMEROOMSTATE::READY);
    m_Client.Frames(2);
    EXPECT_EQ(TheStage().GetState(), GAMEROOMSTATE::PLAYING);

    TheStage().Reset();
    EXPECT_EQ(TheStage().GetState(), GAMEROOMSTATE::SELECTCHAR);
    EXPECT_FALSE(TheStage().m_StateChangeOnceAction);
}

}  // namespace
}  // namespace stylist
