#pragma once
// Automation: a small command language that drives the same frame loop as
// play (stylist --script FILE). One command a line; '#' starts a comment
// line; blank lines are skipped. A run ends well at `quit` (or when the game
// itself ends the application) and badly at the first command that fails,
// naming its line number, the line and what was found.
//
//   wait SECONDS          run frames for that much game time
//   frames N              run N frames
//   sleep SECONDS         run frames paced at 30 fps for that much wall-clock
//                         time, so that answers and real timers arrive as in play
//   press ID              touch the control under that widget id: a press and
//                         a release (a frame each) at the centre of its visible
//                         touch area, through the same hit test as a finger;
//                         fails naming the control and why no finger reaches
//                         it (hidden, disabled, no touch area, clipped away,
//                         off the screen, covered by another control)
//   press-child ID N      touch the first button at or below the N-th shown
//                         child (from 0) of the node under ID
//   press-path PATH       touch the control at a node path under "UI Root (2D)"
//   touch X Y             tap a point of the 640 x 960 screen (pixels, origin
//                         top left, y down)
//   drag X1 Y1 X2 Y2 SECONDS  a finger put down at X1 Y1, moved to X2 Y2 over
//                         SECONDS of game time, and lifted (lists, the stick)
//   key NAME SECONDS      hold a key for SECONDS of game time (W, A, S, D, Up,
//                         Down, Left, Right, Enter, Escape, Backspace, Space, Tab)
//   call CLASS OPERATION  run an operation of a registered manager or window
//                         (for what no control opens)
//   type ID TEXT          touch the text input under ID and put TEXT in place of
//                         what it holds (TEXT is the rest of the line, trailing
//                         spaces included)
//   expect-visible ID     the node and every ancestor shown
//   expect-hidden ID      the node or an ancestor hidden
//   expect-text ID TEXT   the label under ID shows exactly TEXT (the rest of
//                         the line, trailing spaces included)
//   expect-state NAME     the game-room state (NONE, TITLE, LOGIN ...)
//   wait-visible ID SECONDS  run frames until the node under ID is shown
//   wait-state NAME SECONDS  run frames until the game-room state is NAME
//                         (both pace frames in real time, so that answers
//                         from a real server arrive; SECONDS is wall-clock)
//   screenshot FILE       save a PNG of the screen (needs a renderer)
//   quit                  end the run
//
// These commands are the table in ScriptCommands.cpp (a test holds this list
// to it). New commands join with AddCommand, or a table of them with
// AddCommands.

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Types.h"
#include "engine/platform/Input.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace stylist {

class GameScene;

class ScriptRunner {
  public:
    // A command's outcome: failed with what was found, or done; `quit` ends the run.
    struct Outcome {
        bool ok = true;
        bool quit = false;
        std::string found;
        static Outcome Done() { return {}; }
        static Outcome Quit() { return {true, true, {}}; }
        static Outcome Fail(std::string found) { return {false, false, std::move(found)}; }
    };
    using Command = std::function<Outcome(ScriptRunner& runner, std::string_view args)>;
    // One command of a table: its name, what follows the name as the list
    // above writes it (empty for nothing) and what it does.
    struct CommandEntry {
        std::string_view name;
        std::string_view usage;
        Outcome (*run)(ScriptRunner& runner, std::string_view args);
    };

    ScriptRunner(engine::App& app, GameScene& scene);

    // The commands every runner has, in the order of the list above.
    static std::span<const CommandEntry> BuiltInCommands();

    void AddCommand(std::string name, Command command);
    void AddCommands(std::span<const CommandEntry> entries);

    // 0 when the script reached `quit` (or the game ended itself), 1 when a
    // line failed or the script ended without `quit`; `report` says why.
    int RunFile(const std::filesystem::path& file, std::string* report);
    int RunText(std::string_view text, std::string_view source, std::string* report);

    engine::App& GetApp() { return m_App; }
    GameScene& GetScene() { return m_Scene; }

    // Helpers for commands.
    // The first word of `text` and the rest after it, without blanks around either.
    static std::pair<std::string_view, std::string_view> SplitWord(std::string_view text);
    // The node registered under the id text, or null with what went wrong.
    engine::Node* NodeById(std::string_view idText, std::string* found) const;
    // A finger's tap on the node's control (see `press`).
    Outcome Tap(engine::Node& node);
    // A tap at a design-space point (centre origin, y up), wherever it lands.
    Outcome TapAt(engine::Vec2 design);
    // A finger down at `from`, moved to `to` over `seconds` of game time, lifted.
    Outcome Drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    Outcome HoldKey(engine::Key key, double seconds);
    // Runs frames paced at the frame rate in real time until `done` holds,
    // for at most `seconds` of wall-clock time.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // The line being run after its first `words` words and the blanks after
    // them, its trailing blanks kept: several game texts end with a space.
    std::string_view RestOfLine(std::size_t words) const;

  private:
    // The script's finger at a design-space point; false when the input takes no touches.
    bool Finger(engine::TouchPhase phase, engine::Vec2 design);

    engine::App& m_App;
    GameScene& m_Scene;
    std::map<std::string, Command, std::less<>> m_Commands;
    // The line being run, without its CR line end.
    std::string_view m_Line;
};

}  // namespace stylist
