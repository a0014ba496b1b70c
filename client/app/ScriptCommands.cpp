// The built-in commands of the automation language (see ScriptRunner.h): one
// function per command and the table that names them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Strings.h"
#include "client/app/GAMEROOMSTATE.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/ScriptRunner.h"
#include "client/app/Stage.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "engine/core/UserFolders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace stylist {
namespace {

using Outcome = ScriptRunner::Outcome;

// Writes `out` only on success, so on a failed parse the caller's initial value stays.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const std::optional<T> value = base::ParseNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}

// The first button at or below `node` that is shown, in tree order.
engine::Node* FirstShownButton(engine::Node& node) {
    // A hidden node hides everything below it, so its children are not searched.
    if (!node.ActiveSelf()) return nullptr;
    // The node itself is tested before its children, so an outer button wins over one nested
    // inside it.
    if (node.GetComponent<engine::Button>() != nullptr) return &node;
    for (const auto& child : node.Children()) {
        if (engine::Node* found = FirstShownButton(*child)) return found;
    }
    return nullptr;
}

// Trailing words are an error rather than being ignored, so a mistyped line does not end the
// script as a success.
Outcome Quit(ScriptRunner&, std::string_view args) {
    if (!args.empty()) return Outcome::Fail("unexpected arguments '" + std::string(args) + "'");
    return Outcome::Quit();
}

Outcome Wait(ScriptRunner& runner, std::string_view args) {
    double seconds = 0.0;
    // The test is written as !(seconds >= 0.0) because NaN fails every ordered comparison and is
    // refused this way; isfinite then refuses infinity.
    if (!ParseNumber(args, seconds) || !(seconds >= 0.0) || !std::isfinite(seconds)) {
        return Outcome::Fail("'" + std::string(args) + "' is not a number of seconds");
    }
    runner.GetApp().RunFor(seconds);
    return Outcome::Done();
}

// Zero is accepted and asks for no frames; a negative count is refused.
Outcome Frames(ScriptRunner& runner, std::string_view args) {
    int frames = 0;
    if (!ParseNumber(args, frames) || frames < 0) {
        return Outcome::Fail("'" + std::string(args) + "' is not a number of frames");
    }
    runner.GetApp().RunFrames(frames);
    return Outcome::Done();
}

// NodeById puts the reason into `found` when it returns null, and that text becomes the failure
// message. Whether the widget can be touched at all is left to Tap.
Outcome Press(ScriptRunner& runner, std::string_view args) {
    std::string found;
    engine::Node* node = runner.NodeById(args, &found);
    return node != nullptr ? runner.Tap(*node) : Outcome::Fail(found);
}

// Taps a button inside the N-th shown child of a widget. The index starts at 0 and skips children
// that are switched off, so it matches what a player would count on the screen.
Outcome PressChild(ScriptRunner& runner, std::string_view args) {
    const auto [idText, indexText] = ScriptRunner::SplitWord(args);
    std::string found;
    engine::Node* parent = runner.NodeById(idText, &found);
    if (parent == nullptr) return Outcome::Fail(found);
    int index = 0;
    if (!ParseNumber(indexText, index) || index < 0) {
        return Outcome::Fail("'" + std::string(indexText) + "' is not a child number");
    }
    int shown = 0;
    for (const auto& child : parent->Children()) {
        if (!child->ActiveSelf()) continue;
        // Take children A (hidden), B and C with index 1: A is skipped before it is counted, B
        // compares 0 with 1 and moves on, C compares 1 with 1 and is used. If the loop runs out,
        // `shown` holds the full count for the message below.
        if (shown++ != index) continue;
        // The child may be a plain container, so the button is looked for in its whole subtree.
        engine::Node* button = FirstShownButton(*child);
        if (button == nullptr) return Outcome::Fail("no shown button at or below '" + child->Name() + "'");
        return runner.Tap(*button);
    }
    return Outcome::Fail("'" + parent->Name() + "' shows " + std::to_string(shown) + " children");
}

Outcome PressPath(ScriptRunner& runner, std::string_view args) {
    engine::Node* root = runner.GetScene().UiRoot();
    // An empty path is refused here instead of being passed to Find, and a scene without an
    // interface root ends in the same failure.
    engine::Node* node = root != nullptr && !args.empty() ? root->Find(args) : nullptr;
    if (node == nullptr) return Outcome::Fail("no node '" + std::string(args) + "' under 'UI Root (2D)'");
    return runner.Tap(*node);
}

// Seconds as a command takes them: a finite number, not below zero.
bool ParseSeconds(std::string_view text, double& seconds) {
    // The number is stored before its range is checked, so a refused negative value can remain in
    // `seconds`; callers must go by the result.
    return ParseNumber(text, seconds) && seconds >= 0.0 && std::isfinite(seconds);
}

// A point of the 640 x 960 screen (pixels, origin top left) in design space.
bool ParseScreenPoint(std::string_view x, std::string_view y, engine::Vec2& design) {
    float px = 0.0f;
    float py = 0.0f;
    if (!ParseNumber(x, px) || !ParseNumber(y, py) || !std::isfinite(px) || !std::isfinite(py)) return false;
    // Design space has its origin in the centre and y pointing up. Pixel (320, 480) becomes (0,
    // 0), and pixel (100, 200) becomes (100 - 320, 480 - 200) = (-220, 280). Points beyond the
    // screen edges are converted too, not refused.
    design = {px - engine::kDesignWidth * 0.5f, engine::kDesignHeight * 0.5f - py};
    return true;
}

// The words after a command, split at blanks.
std::vector<std::string_view> Words(std::string_view args) {
    std::vector<std::string_view> words;
    // Each round splits the first word off what is left, until SplitWord returns an empty word.
    // The results are views into `args`, so they must not outlive the script text.
    for (auto [word, rest] = ScriptRunner::SplitWord(args); !word.empty();
         std::tie(word, rest) = ScriptRunner::SplitWord(rest)) {
        words.push_back(word);
    }
    return words;
}

Outcome Touch(ScriptRunner& runner, std::string_view args) {
    const std::vector<std::string_view> words = Words(args);
    engine::Vec2 at;
    // The word count is tested first, which keeps the indexing below within the vector.
    if (words.size() != 2 || !ParseScreenPoint(words[0], words[1], at)) {
        return Outcome::Fail("'" + std::string(args) + "' is not a screen point X Y");
    }
    // Unlike the press commands, this does not ask for a control at the point, so touching an
    // empty place succeeds.
    return runner.TapAt(at);
}

Outcome Drag(ScriptRunner& runner, std::string_view args) {
    const std::vector<std::string_view> words = Words(args);
    engine::Vec2 from;
    engine::Vec2 to;
    double seconds = 0.0;
    // Exactly five words are required, and the count is checked before any of them is read. The
    // times and points are parsed in the order of the usage text.
    if (words.size() != 5 || !ParseScreenPoint(words[0], words[1], from) ||
        !ParseScreenPoint(words[2], words[3], to) || !ParseSeconds(words[4], seconds)) {
        return Outcome::Fail("'" + std::string(args) + "' is not X1 Y1 X2 Y2 SECONDS");
    }
    return runner.Drag(from, to, seconds);
}

// Key names as scripts write them. The comparison is exact, so "up" is not found while "Up" is.
constexpr std::pair<std::string_view, engine::Key> kKeyNames[] = {
    {"W", engine::Key::W},
    {"A", engine::Key::A},
    {"S", engine::Key::S},
    {"D", engine::Key::D},
    {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},
    {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},
    {"Enter", engine::Key::Enter},
    {"Escape", engine::Key::Escape},
    {"Backspace", engine::Key::Backspace},
    {"Space", engine::Key::Space},
    {"Tab", engine::Key::Tab},
    {"Z", engine::Key::Z},
    {"Y", engine::Key::Y},
    {"Ctrl", engine::Key::Ctrl},
};

Outcome Key(ScriptRunner& runner, std::string_view args) {
    const auto [name, secondsText] = ScriptRunner::SplitWord(args);
    // The name is copied into the lambda under a new name because a structured binding cannot
    // portably be captured directly. The end of the array stands for an unknown key.
    const auto* key = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                   [wanted = name](const auto& entry) { return entry.first == wanted; });
    if (key == std::end(kKeyNames)) return Outcome::Fail("'" + std::string(name) + "' is not a key name");
    double seconds = 0.0;
    if (!ParseSeconds(secondsText, seconds)) {
        return Outcome::Fail("'" + std::string(secondsText) + "' is not a number of seconds");
    }
    return runner.HoldKey(key->second, seconds);
}

// Lets time pass by the real clock, with frames running at their normal pace.
Outcome Sleep(ScriptRunner& runner, std::string_view args) {
    double seconds = 0.0;
    if (!ParseSeconds(args, seconds))
        return Outcome::Fail("'" + std::string(args) + "' is not a number of seconds");
    // The condition is never true, so the wait ends at the deadline or when the application is
    // asked to quit. RunUntil then returns false, which is the normal end here and is ignored.
    runner.RunUntil([] { return false; }, seconds);
    return Outcome::Done();
}

// Runs a named operation directly on a registered component, with no touch involved. These are the
// names that components add with ops.On, as SFXManager::BindOps does.
Outcome Call(ScriptRunner&, std::string_view args) {
    const auto [className, operation] = ScriptRunner::SplitWord(args);
    engine::Component* target = Main::FindByClassName(className);
    if (target == nullptr) return Outcome::Fail("no " + std::string(className) + " is registered");
    // An empty operation is caught before the call, so a line with only a class name fails with
    // the same message as an unknown operation.
    if (operation.empty() || !target->ops.Call(operation)) {
        return Outcome::Fail(std::string(className) + " has no operation '" + std::string(operation) + "'");
    }
    return Outcome::Done();
}

Outcome Type(ScriptRunner& runner, std::string_view args) {
    const std::string_view idText = ScriptRunner::SplitWord(args).first;
    // The text comes from the raw line, not from `args`, whose trailing blanks are already
    // trimmed. The 2 skips the command word and the id, so "type 12 Ann B" gives "Ann B".
    const std::string_view text = runner.RestOfLine(2);
    std::string found;
    engine::Node* node = runner.NodeById(idText, &found);
    if (node == nullptr) return Outcome::Fail(found);
    auto* input = node->GetComponent<engine::TextInput>();
    if (input == nullptr) return Outcome::Fail("'" + node->Name() + "' is not a text input");
    // A player taps the field first (it takes the keyboard), then types.
    if (Outcome tapped = runner.Tap(*node); !tapped.ok) return tapped;
    // Reached only after a successful tap, so a field that is covered or hidden cannot be filled
    // by a script. The text goes in with one call, not key by key.
    input->SetText(text);
    return Outcome::Done();
}

Outcome ExpectVisible(ScriptRunner& runner, std::string_view args) {
    std::string found;
    engine::Node* node = runner.NodeById(args, &found);
    if (node == nullptr) return Outcome::Fail(found);
    // Asks for the state in the whole hierarchy: a widget that is itself switched on but sits
    // under a hidden parent counts as hidden. No frame is run, so the check applies to this
    // moment; wait-visible is the one that waits.
    return node->ActiveInHierarchy() ? Outcome::Done() : Outcome::Fail("'" + node->Name() + "' is hidden");
}

Outcome ExpectHidden(ScriptRunner& runner, std::string_view args) {
    std::string found;
    engine::Node* node = runner.NodeById(args, &found);
    // An unknown id is a failure and does not pass as hidden, so a wrong id in a script is
    // noticed.
    if (node == nullptr) return Outcome::Fail(found);
    return node->ActiveInHierarchy() ? Outcome::Fail("'" + node->Name() + "' is shown") : Outcome::Done();
}

Outcome ExpectText(ScriptRunner& runner, std::string_view args) {
    const std::string_view idText = ScriptRunner::SplitWord(args).first;
    const std::string_view text = runner.RestOfLine(2);
    std::string found;
    engine::Node* node = runner.NodeById(idText, &found);
    if (node == nullptr) return Outcome::Fail(found);
    auto* label = node->GetComponent<engine::Label>();
    if (label == nullptr) return Outcome::Fail("'" + node->Name() + "' is not a label");
    // The match is exact, including case and blanks at the end of the script line.
    if (label->Text() != text) return Outcome::Fail("the label shows '" + label->Text() + "'");
    return Outcome::Done();
}

Outcome ExpectState(ScriptRunner&, std::string_view args) {
    const std::optional<GAMEROOMSTATE> wanted = GameRoomStateFromName(args);
    // The name is checked before the stage, so a misspelt state is reported as such even when
    // there is no stage.
    if (!wanted) return Outcome::Fail("'" + std::string(args) + "' is not a game-room state");
    if (Main::m_Stage == nullptr) return Outcome::Fail("there is no stage");
    const GAMEROOMSTATE state = Main::m_Stage->GetState();
    if (state != *wanted) return Outcome::Fail("the state is " + std::string(GameRoomStateName(state)));
    return Outcome::Done();
}

Outcome WaitVisible(ScriptRunner& runner, std::string_view args) {
    const auto [idText, secondsText] = ScriptRunner::SplitWord(args);
    std::string found;
    // The id must already be registered when the command starts; the wait is for the widget to be
    // shown, not for it to be created.
    engine::Node* node = runner.NodeById(idText, &found);
    if (node == nullptr) return Outcome::Fail(found);
    double seconds = 0.0;
    if (!ParseNumber(secondsText, seconds) || !(seconds >= 0.0)) {
        return Outcome::Fail("'" + std::string(secondsText) + "' is not a number of seconds");
    }
    // NodeById has already accepted this text as a number, so the conversion here repeats a parse
    // that succeeded.
    const int id = std::stoi(std::string(idText));
    // The id is looked up afresh at each check, so a node registered under it while frames run is
    // the one that counts.
    auto shown = [id] {
        engine::Node* current = GUI_IDManager::FindNode(id);
        return current != nullptr && current->ActiveInHierarchy();
    };
    if (!runner.RunUntil(shown, seconds)) return Outcome::Fail("'" + node->Name() + "' is still hidden");
    return Outcome::Done();
}

Outcome WaitState(ScriptRunner& runner, std::string_view args) {
    const auto [name, secondsText] = ScriptRunner::SplitWord(args);
    const std::optional<GAMEROOMSTATE> wanted = GameRoomStateFromName(name);
    if (!wanted) return Outcome::Fail("'" + std::string(name) + "' is not a game-room state");
    double seconds = 0.0;
    if (!ParseNumber(secondsText, seconds) || !(seconds >= 0.0)) {
        return Outcome::Fail("'" + std::string(secondsText) + "' is not a number of seconds");
    }
    if (Main::m_Stage == nullptr) return Outcome::Fail("there is no stage");
    // RunUntil tests the condition before the time, so with 0 seconds this passes if the state is
    // already reached.
    if (!runner.RunUntil([&] { return Main::m_Stage->GetState() == *wanted; }, seconds)) {
        return Outcome::Fail("the state is still " +
                             std::string(GameRoomStateName(Main::m_Stage->GetState())));
    }
    return Outcome::Done();
}

// The whole argument is the file name, so names may contain blanks.
Outcome Screenshot(ScriptRunner& runner, std::string_view args) {
    if (args.empty()) return Outcome::Fail("no file named");
    engine::Renderer* renderer = runner.GetApp().GetPlatform().renderer.get();
    if (renderer == nullptr) return Outcome::Fail("no renderer in this run (headless)");
    engine::Image image;
    // The picture is requested at the design size, not at the size of a window.
    const int width = static_cast<int>(engine::kDesignWidth);
    const int height = static_cast<int>(engine::kDesignHeight);
    if (!renderer->Capture(runner.GetApp().GetScene(), nullptr, width, height, image)) {
        return Outcome::Fail("the renderer could not capture the screen");
    }
    const std::vector<std::uint8_t> png = renderer->EncodePng(image);
    if (png.empty()) return Outcome::Fail("the picture could not be encoded");
    // A view of the encoded bytes without a copy; `png` has to live until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!engine::WriteFileAtomic(std::filesystem::path(std::string(args)), bytes)) {
        return Outcome::Fail("cannot write '" + std::string(args) + "'");
    }
    return Outcome::Done();
}

// The usage texts are those of the list in ScriptRunner.h, which a test holds to this table.
constexpr ScriptRunner::CommandEntry kCommands[] = {
    {"wait", "SECONDS", &Wait},
    {"frames", "N", &Frames},
    {"sleep", "SECONDS", &Sleep},
    {"press", "ID", &Press},
    {"press-child", "ID N", &PressChild},
    {"press-path", "PATH", &PressPath},
    {"touch", "X Y", &Touch},
    {"drag", "X1 Y1 X2 Y2 SECONDS", &Drag},
    {"key", "NAME SECONDS", &Key},
    {"call", "CLASS OPERATION", &Call},
    {"type", "ID TEXT", &Type},
    {"expect-visible", "ID", &ExpectVisible},
    {"expect-hidden", "ID", &ExpectHidden},
    {"expect-text", "ID TEXT", &ExpectText},
    {"expect-state", "NAME", &ExpectState},
    {"wait-visible", "ID SECONDS", &WaitVisible},
    {"wait-state", "NAME SECONDS", &WaitState},
    {"screenshot", "FILE", &Screenshot},
    {"quit", "", &Quit},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the life of the program.
std::span<const ScriptRunner::CommandEntry> ScriptRunner::BuiltInCommands() {
    return kCommands;
}

}  // namespace stylist
