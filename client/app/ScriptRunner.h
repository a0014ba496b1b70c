#pragma once
// Automation: a small command language that drives the same frame loop as
// play (stylist --script FILE). One command a line; '#' starts a comment
// line; blank lines are skipped. A run ends well at `quit` (or when the game
// itself ends the application) and badly at the first command that fails,
// naming its line number, the line and what was found.
//
//   wait SECONDS          run frames for that much game time
//   frames N              run N frames
//   press ID              click the button under that widget id
//   press-child ID N      click the first button at or below the N-th shown
//                         child (from 0) of the node under ID
//   press-path PATH       click the button at a node path under "UI Root (2D)"
//   call CLASS OPERATION  run an operation of a registered manager or window
//   type ID TEXT          put TEXT into the text input under ID (TEXT is the
//                         rest of the line, trailing spaces included)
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
    // A click as a touch gives it: every control on the node, in order.
    // Fails on a hidden node, a node without a button, or a disabled one.
    static Outcome Click(engine::Node& node);
    // Runs frames paced at the frame rate in real time until `done` holds,
    // for at most `seconds` of wall-clock time.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // The line being run after its first `words` words and the blanks after
    // them, its trailing blanks kept: several game texts end with a space.
    std::string_view RestOfLine(std::size_t words) const;

  private:
    engine::App& m_App;
    GameScene& m_Scene;
    std::map<std::string, Command, std::less<>> m_Commands;
    // The line being run, without its CR line end.
    std::string_view m_Line;
};

}  // namespace stylist
