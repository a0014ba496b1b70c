// The automation language in process, over the real scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/ScriptRunner.h"
#include "client/net/NetScriptCommands.h"
#include "client/options/PauseWindow.h"
#include "engine/ui/Button.h"
#include "tests/client/app/ClientFixture.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// Short scripts run through ScriptRunner against a test client, and the tests check the result
// code, the report and what the game did. Run makes a fresh runner for each script but keeps the
// client, so open windows and the game clock carry over from one script to the next within a test.
// A result of 0 means the script ended well; otherwise the report gives the script's name, the
// line and what was found instead. Some tests also call the client directly, to set up the scene
// or to watch its input.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_Client.Build()); }

    int Run(const std::string& script) {
        ScriptRunner runner(*m_Client.app, *m_Client.scene);
        m_Report.clear();
        return runner.RunText(script, "test.script", &m_Report);
    }

    // m_Client is constructed from this folder, so the folder must be declared first; it is then
    // also destroyed last.
    test::TempFolder m_Data;
    test::TestClient m_Client{m_Data};
    std::string m_Report;
};

TEST_F(ScriptRunnerTest, DrivesTheGameToQuit) {
    EXPECT_EQ(Run("# open the options\n"
                  "\n"
                  "frames 2\n"
                  "wait-state TITLE 5\n"
                  "expect-state TITLE\n"
                  "expect-hidden 2200\n"
                  "call PauseWindow OpenWindow\n"
                  "expect-visible 2200\n"
                  "expect-text 20320 Options\n"
                  "press 2203\n"
                  "wait 0.5\n"
                  "press 2201\n"
                  "expect-hidden 2200\n"
                  "quit\n"
                  "expect-state NONE\n"),
              0)
        << m_Report;
    // Reading the file back from the data folder shows that the options were saved, not just
    // changed in the window.
    EXPECT_EQ(m_Data.Read("OptionState"), "0,1\n");
    // Each press is a frame down and a frame up.
    EXPECT_NEAR(m_Client.app->GetTime().time, (2.0 + 2 * 2.0) / 30.0 + 0.5, 1e-6);
}

TEST_F(ScriptRunnerTest, AFailingLineIsNamedWithWhatWasFound) {
    struct Case {
        std::string script;
        std::string found;
    };
    // The cases run in order on one client, so each starts from what the earlier ones left; the
    // window opened midway is not closed for those after it. Running out of lines without `quit`
    // counts as a failure too, hence the bare `frames 1`.
    const Case cases[] = {
        {"frames 1\nexpect-state PLAYING\nquit\n", "the state is"},
        {"fly away\n", "unknown command 'fly'"},
        {"press 2202\n", "is hidden"},
        {"press 123456\n", "no widget has id 123456"},
        {"press abc\n", "not a widget id"},
        {"call PauseWindow OpenWindow\npress 20320\n", "not a button"},
        {"call NoSuchWindow OpenWindow\n", "no NoSuchWindow is registered"},
        {"call PauseWindow Fly\n", "no operation 'Fly'"},
        {"wait soon\n", "not a number of seconds"},
        {"expect-text 20320 Settings\n", "shows 'Options'"},
        {"expect-state SLEEPING\n", "not a game-room state"},
        {"press-child 2200 99\n", "children"},
        {"press-path Nowhere/Button\n", "no node"},
        {"screenshot shot.png\n", "no renderer"},
        {"type 20320 hello\n", "not a text input"},
        {"frames 1\n", "without 'quit'"},
        {"wait-state PLAYING 0.1\n", "still TITLE"},
        {"wait-visible 400 0.1\n", "still hidden"},
        {"touch 10\n", "not a screen point X Y"},
        {"drag 1 2 3 4\n", "not X1 Y1 X2 Y2 SECONDS"},
        {"key Q 1\n", "'Q' is not a key name"},
        {"key W\n", "not a number of seconds"},
        {"sleep -1\n", "not a number of seconds"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.script), 0) << c.script;
        EXPECT_THAT(m_Report, HasSubstr(c.found)) << c.script;
        EXPECT_THAT(m_Report, HasSubstr("test.script:"));
    }
    Run("frames 1\n\n# comment\n  expect-state PLAYING  \nquit\n");
    EXPECT_THAT(m_Report, HasSubstr("test.script:4: 'expect-state PLAYING' failed"));
}

TEST_F(ScriptRunnerTest, DisabledButtonsAndChildrenAndPaths) {
    m_Client.app->RunFrames(1);
    Main::m_PauseWindow->OpenWindow();
    auto* name = GUI_IDManager::FindInID<engine::Button>(PauseWindow::kChangeNameBtnId);
    name->SetEnabled(false);
    // The script spells the id as a number, so 2204 must stay equal to kChangeNameBtnId or the
    // press would miss the disabled button.
    EXPECT_NE(Run("press 2204\n"), 0);
    EXPECT_THAT(m_Report, HasSubstr("disabled"));
    name->SetEnabled(true);

    // The panel's shown children: Dim, Frame, Header, Close ... the 4th (3) is the close button.
    EXPECT_EQ(Run("press-child 2200 3\nexpect-hidden 2200\nquit\n"), 0) << m_Report;
    // The script before this one closed the window, so it has to be opened again. A `quit` in one
    // script does not stop the client from running the next.
    Main::m_PauseWindow->OpenWindow();
    // The path is read from the live tree because registered names carry their id, and it is
    // relative to the UI root, where press-path starts looking.
    const std::string closePath = GUI_IDManager::FindNode(2201)->PathFrom(*m_Client.scene->UiRoot());
    EXPECT_EQ(Run("press-path " + closePath + "\nexpect-hidden 2200\nquit\n"), 0) << m_Report;
}

TEST_F(ScriptRunnerTest, TouchesKeysAndSleepReachTheInputAsAPlayersWould) {
    engine::Input& input = *m_Client.app->GetPlatform().input;
    std::vector<engine::Touch> touches;
    int heldW = 0;
    // The hook runs once per frame, so heldW counts frames. It holds references to this test's
    // locals, so no frame may run after the test body returns.
    m_Client.app->AddFrameHook(engine::FramePhase::Input, [&] {
        for (const engine::Touch& touch : input.Touches()) touches.push_back(touch);
        if (input.KeyHeld(engine::Key::W)) ++heldW;
    });
    // A tap on the close button's screen point closes the options.
    m_Client.app->RunFrames(1);
    Main::m_PauseWindow->OpenWindow();
    const engine::Rect close = GUI_IDManager::FindInID<engine::Button>(2201)->HitRect();
    // The rectangle has its origin at the screen's centre with y upwards, while script points
    // count from the top left with y downwards. A centre of (100, 200) becomes "420 280".
    const std::string point = std::to_string(static_cast<int>(close.center.x + 320)) + " " +
                              std::to_string(static_cast<int>(480 - close.center.y));
    EXPECT_EQ(Run("touch " + point + "\nexpect-hidden 2200\nquit\n"), 0) << m_Report;

    // The hook also recorded the tap above, which would spoil the count below.
    touches.clear();
    EXPECT_EQ(Run("drag 100 800 200 700 0.1\nkey W 0.5\nquit\n"), 0) << m_Report;
    // At 30 frames a second, 0.1 s gives the three moves.
    ASSERT_THAT(touches, SizeIs(5));  // down, three moves, up
    EXPECT_EQ(touches.front().phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches.front().position.x, 100.0f);
    EXPECT_EQ(touches[2].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(touches.back().phase, engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touches.back().position.x, 200.0f);
    EXPECT_FLOAT_EQ(touches.back().position.y, 700.0f);
    // 0.5 s is 15 frames, and the first one makes 16.
    EXPECT_EQ(heldW, 16) << "the frame it goes down and 0.5 s of frames";
    EXPECT_FALSE(input.KeyHeld(engine::Key::W));

    // Sleep is wall-clock time at 30 frames a second.
    const auto start = std::chrono::steady_clock::now();
    const double before = m_Client.app->GetTime().time;
    EXPECT_EQ(Run("sleep 0.3\nquit\n"), 0) << m_Report;
    // Only a lower bound is set on real time, since a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // The sleep should advance the game by about 9 frames; 0.1 s allows three either way.
    EXPECT_NEAR(m_Client.app->GetTime().time - before, 0.3, 0.1);
}

// The purchase question covers the dressing room: a player cannot reach
// Save behind it, and neither can a script.
TEST(ScriptTouches, WhatAWindowCoversCannotBePressed) {
    test::TempFolder data;
    test::DressClient client(data);
    client.Frames(1);
    client.Room().OpenWindow();
    client.Frames(1);
    ScriptRunner runner(*client.app, *client.scene);
    std::string report;
    // This run shows that the button can be pressed while nothing covers it, so the failure below
    // must come from the message box.
    EXPECT_EQ(runner.RunText("press 721\nquit\n", "room", &report), 0) << report;
    client.ClearMessages();
    EXPECT_NE(runner.RunText("press-child 711 5\nframes 1\nexpect-visible 400\npress 721\n", "room", &report),
              0);
    EXPECT_THAT(report, HasSubstr("room:4: 'press 721' failed: 'Main/UI Root (2D)/SelectCharWindow/"));
    EXPECT_THAT(report, HasSubstr("Save  721' is covered by 'Main/UI Root (2D)/MessageBox"));
}

TEST_F(ScriptRunnerTest, TheGameEndingItselfEndsTheRunWell) {
    m_Client.app->RunFrames(1);
    // There is no `quit` here, and running out of lines would normally fail; the run returns 0
    // because the press on 401 ends the game.
    EXPECT_EQ(Run("call MessageBoxManager MsgAddExitGame\nframes 1\npress 401\nexpect-state NONE\n"), 0)
        << m_Report;
    EXPECT_TRUE(m_Client.appControl->QuitRequested());
}

TEST_F(ScriptRunnerTest, ExpectedTextsKeepTheirTrailingSpaces) {
    m_Client.app->RunFrames(1);
    // The quit question ends with a space; a CR line end is no part of the text.
    EXPECT_EQ(Run("call MessageBoxManager MsgAddExitGame\nframes 1\n"
                  "expect-text 405 게임을 종료하시겠습니까? \r\nquit\n"),
              0)
        << m_Report;
    // The question from the previous script is still showing, so the missing last space is the
    // only difference. The report quotes the text, which makes that space visible.
    EXPECT_NE(Run("expect-text 405 게임을 종료하시겠습니까?\nquit\n"), 0);
    EXPECT_THAT(m_Report, HasSubstr("shows '게임을 종료하시겠습니까? '"));
}

TEST_F(ScriptRunnerTest, NewCommandsJoin) {
    ScriptRunner runner(*m_Client.app, *m_Client.scene);
    int seen = 0;
    runner.AddCommand("count", [&seen](ScriptRunner&, std::string_view args) {
        seen += static_cast<int>(args.size());
        return ScriptRunner::Outcome::Done();
    });
    EXPECT_EQ(runner.RunText("count abc\nquit\n", "extra", &m_Report), 0) << m_Report;
    // The handler adds the length of its arguments, so 3 means it got just "abc", without the
    // command's name or the space after it.
    EXPECT_EQ(seen, 3);
}

// The lists at the top of the headers are the language's manual: each command
// of a table is there with the usage the table gives it.
TEST(ScriptCommands, TheHeadersListEveryCommandWithItsUsage) {
    // The header's leading comment, where the list is.
    auto read = [](const std::string& file) {
        std::ifstream in(std::string(STYLIST_SOURCE_ROOT) + "/" + file);
        std::string comment;
        std::string line;
        while (std::getline(in, line) && (line.starts_with("//") || line.starts_with("#pragma"))) {
            if (line.starts_with("//")) comment += line + "\n";
        }
        return comment;
    };
    auto check = [](const std::string& header, std::span<const ScriptRunner::CommandEntry> commands) {
        // A file that cannot be opened reads as empty text and stops here. The assertion leaves
        // only this lambda, so the other header is still checked.
        ASSERT_FALSE(header.empty());
        for (const ScriptRunner::CommandEntry& command : commands) {
            std::string line = "//   " + std::string(command.name);
            if (!command.usage.empty()) line += " " + std::string(command.usage);
            // The added space keeps an entry from matching the start of a longer word, so the
            // header needs a space and then its description after the usage, on the same line.
            EXPECT_THAT(header, HasSubstr(line + " ")) << command.name;
        }
    };
    check(read("client/app/ScriptRunner.h"), ScriptRunner::BuiltInCommands());
    check(read("client/net/NetScriptCommands.h"), NetScriptCommands());
}

}  // namespace
}  // namespace stylist
