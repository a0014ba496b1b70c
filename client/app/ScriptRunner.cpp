/*
 * Runs a script line by line against the application and turns the result into an exit code and a
 * report. The constructor loads the command table into a map; RunText splits each line, finds its
 * command and passes it the arguments, keeping the raw line in m_Line for commands that need its
 * blanks. Commands call back into the runner for widget lookup, touches, keys and waiting, and
 * those methods advance the frames themselves. The first failure ends the script.
 */
#include "client/app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "base/Strings.h"
#include "client/app/GUI_IDManager.h"
#include "engine/backends/headless/HeadlessUiBridge.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/UserFolders.h"
#include "engine/render/Camera.h"
#include "engine/ui/Control.h"
#include "engine/ui/TouchCheck.h"

namespace stylist {
namespace {

using Outcome = ScriptRunner::Outcome;

// The touch id of the script's finger (the mouse's on a desktop).
constexpr int kFinger = 0;

// Dropping '\r' as well lets scripts with Windows line ends run; '\n' is already gone when RunText
// calls this.
std::string_view Trim(std::string_view text) {
    return base::Trim(text, " \t\r");
}

}  // namespace

ScriptRunner::ScriptRunner(engine::App& app, GameScene& scene) : m_App(app), m_Scene(scene) {
    AddCommands(BuiltInCommands());
    // Without a window nothing hands touches to the interface: the headless bridge does.
    engine::HeadlessUiBridge::Attach(app);
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    // Assignment replaces an existing entry, so a command added later under a built-in name takes
    // its place.
    m_Commands[std::move(name)] = std::move(command);
}

void ScriptRunner::AddCommands(std::span<const CommandEntry> entries) {
    for (const CommandEntry& entry : entries) AddCommand(std::string(entry.name), entry.run);
}

// "  type 12  Ann " gives "type" and "12  Ann": the outer blanks go, those inside the rest stay. A
// single word comes with an empty rest. Both parts are views into `text`.
std::pair<std::string_view, std::string_view> ScriptRunner::SplitWord(std::string_view text) {
    text = Trim(text);
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {text, {}};
    std::string_view rest = text.substr(space + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return {text.substr(0, space), rest};
}

int ScriptRunner::RunFile(const std::filesystem::path& file, std::string* report) {
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) {
        if (report != nullptr) *report = "cannot read the script " + file.string();
        return 1;
    }
    return RunText(*text, file.string(), report);
}

int ScriptRunner::RunText(std::string_view text, std::string_view source, std::string* report) {
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view rawLine = text.substr(0, end);
        // A last line without a line break is still run; it leaves `text` empty, which ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so reports give the line number as
        // an editor shows it.
        ++lineNumber;
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == '#') continue;

        const auto [name, args] = SplitWord(line);
        // Only the '\r' is removed here; blanks at the end survive for RestOfLine. The view points
        // into the script text and is of use only while this loop runs.
        m_Line = rawLine.ends_with('\r') ? rawLine.substr(0, rawLine.size() - 1) : rawLine;
        Outcome outcome;
        if (auto command = m_Commands.find(name); command == m_Commands.end()) {
            outcome = Outcome::Fail("unknown command '" + std::string(name) + "'");
        } else {
            outcome = command->second(*this, args);
        }
        if (!outcome.ok) {
            std::ostringstream out;
            out << source << ":" << lineNumber << ": '" << line << "' failed: " << outcome.found;
            if (report != nullptr) *report = out.str();
            return 1;
        }
        if (outcome.quit) {
            if (report != nullptr)
                *report = std::string(source) + ":" + std::to_string(lineNumber) + ": quit";
            return 0;
        }
        // Looked at after the outcome, so a failed command gives 1 even if the application was
        // also asked to quit.
        if (m_App.QuitRequested()) {
            if (report != nullptr) {
                *report = std::string(source) + ":" + std::to_string(lineNumber) +
                          ": the game ended the application";
            }
            return 0;
        }
    }
    // Running off the end counts as a failure, so a script that was cut short does not pass.
    if (report != nullptr) *report = std::string(source) + ": the script ended without 'quit'";
    return 1;
}

// `found` must point to a string: it is written on both failures and left untouched on success.
engine::Node* ScriptRunner::NodeById(std::string_view idText, std::string* found) const {
    const std::optional<int> id = base::ParseNumber<int>(idText);
    if (!id) {
        *found = "'" + std::string(idText) + "' is not a widget id";
        return nullptr;
    }
    engine::Node* node = GUI_IDManager::FindNode(*id);
    if (node == nullptr) *found = "no widget has id " + std::to_string(*id);
    return node;
}

bool ScriptRunner::Finger(engine::TouchPhase phase, engine::Vec2 design) {
    engine::Input* input = m_App.GetPlatform().input.get();
    if (input == nullptr) return false;
    const engine::Vec2 screen = input->ScreenSize();
    // Callers work in design space; the conversion uses the input's current screen size, so a
    // script does not depend on it.
    const engine::Vec2 pixels =
        engine::Camera{}.ToPixels(design, static_cast<int>(screen.x), static_cast<int>(screen.y));
    return input->InjectTouch(kFinger, phase, pixels);
}

Outcome ScriptRunner::Tap(engine::Node& node) {
    const engine::Control* control = engine::TouchControlOf(node);
    if (control == nullptr) return Outcome::Fail("'" + node.Name() + "' takes no touches (not a button)");
    const engine::TouchSpot spot = engine::FindTouchSpot(*control);
    if (!spot.Reachable()) return Outcome::Fail(spot.problem);
    if (!Finger(engine::TouchPhase::Began, spot.at))
        return Outcome::Fail("this run's input takes no touches");
    // One frame runs between touch down and touch up so that the interface sees them as separate
    // events.
    m_App.RunFrames(1);
    // The press itself may change the screen; a finger lifted elsewhere clicks nothing.
    const std::string now = engine::WhyNotTouchable(*control);
    Finger(engine::TouchPhase::Ended, spot.at);
    m_App.RunFrames(1);
    if (!now.empty()) return Outcome::Fail("pressed, but then " + now);
    return Outcome::Done();
}

Outcome ScriptRunner::TapAt(engine::Vec2 design) {
    if (!Finger(engine::TouchPhase::Began, design)) return Outcome::Fail("this run's input takes no touches");
    m_App.RunFrames(1);
    Finger(engine::TouchPhase::Ended, design);
    m_App.RunFrames(1);
    return Outcome::Done();
}

Outcome ScriptRunner::Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    if (!Finger(engine::TouchPhase::Began, from)) return Outcome::Fail("this run's input takes no touches");
    m_App.RunFrames(1);
    // One step per frame, rounded up. The small subtraction keeps a rounding error from adding a
    // step: 3.0000001 frames give 3, not 4. Zero seconds still give one step.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / engine::App::kFixedFrameTime - 1e-6)));
    for (int step = 1; step <= steps; ++step) {
        // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the finger is at `to` before it is lifted.
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        Finger(engine::TouchPhase::Moved, from + (to - from) * t);
        m_App.RunFrames(1);
    }
    Finger(engine::TouchPhase::Ended, to);
    m_App.RunFrames(1);
    return Outcome::Done();
}

Outcome ScriptRunner::HoldKey(engine::Key key, double seconds) {
    engine::Input* input = m_App.GetPlatform().input.get();
    if (input == nullptr || !input->InjectKey(key, true))
        return Outcome::Fail("this run's input takes no keys");
    // The key is down for this frame in addition to the given time, so holding it for 0 seconds is
    // still seen.
    m_App.RunFrames(1);
    m_App.RunFor(seconds);
    input->InjectKey(key, false);
    m_App.RunFrames(1);
    return Outcome::Done();
}

bool ScriptRunner::RunUntil(const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(engine::App::kFixedFrameTime);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The condition comes before the deadline, so it is tested at least once and a success in the
    // last frame still counts.
    while (!done()) {
        if (Clock::now() >= deadline || m_App.QuitRequested()) return false;
        // Taken before the tick, so the time spent in it is part of the frame; after a slow tick
        // the sleep returns at once.
        const auto next = Clock::now() + std::chrono::duration_cast<Clock::duration>(frame);
        m_App.Tick(engine::App::kFixedFrameTime);
        std::this_thread::sleep_until(next);
    }
    return true;
}

std::string_view ScriptRunner::RestOfLine(std::size_t words) const {
    constexpr std::string_view kBlank = " \t";
    std::string_view rest = m_Line;
    for (std::size_t i = 0; i < words; ++i) {
        // Each round drops the blanks and then one word. At the end of the line the find calls
        // return npos, and the minimum turns that into the remaining length, leaving an empty
        // view.
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlank)));
        rest.remove_prefix(std::min(rest.size(), rest.find_first_of(kBlank)));
    }
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlank)));
    return rest;
}

}  // namespace stylist
