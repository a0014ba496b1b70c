#include "client/app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/Log.h"
#include "base/Strings.h"
#include "client/app/GAMEROOMSTATE.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/Stage.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "engine/core/UserFolders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace stylist {
namespace {

using Outcome = ScriptRunner::Outcome;

std::string_view Trim(std::string_view text) {
    return base::Trim(text, " \t\r");
}

// The first word and the rest of the line (leading spaces removed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    text = Trim(text);
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {text, {}};
    std::string_view rest = text.substr(space + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return {text.substr(0, space), rest};
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const std::optional<T> value = base::ParseNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}

bool NoArguments(std::string_view args, Outcome& outcome) {
    if (args.empty()) return true;
    outcome = Outcome::Fail("unexpected arguments '" + std::string(args) + "'");
    return false;
}

// The first button at or below `node` that is shown, in tree order.
engine::Node* FirstShownButton(engine::Node& node) {
    if (!node.ActiveSelf()) return nullptr;
    if (node.GetComponent<engine::Button>() != nullptr) return &node;
    for (const auto& child : node.Children()) {
        if (engine::Node* found = FirstShownButton(*child)) return found;
    }
    return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::App& app, GameScene& scene) : m_App(app), m_Scene(scene) {
    AddBuiltInCommands();
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    m_Commands[std::move(name)] = std::move(command);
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
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == '#') continue;

        const auto [name, args] = SplitWord(line);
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
        if (m_App.QuitRequested()) {
            if (report != nullptr) {
                *report = std::string(source) + ":" + std::to_string(lineNumber) +
                          ": the game ended the application";
            }
            return 0;
        }
    }
    if (report != nullptr) *report = std::string(source) + ": the script ended without 'quit'";
    return 1;
}

engine::Node* ScriptRunner::NodeById(std::string_view idText, std::string* found) const {
    int id = 0;
    if (!ParseNumber(idText, id)) {
        *found = "'" + std::string(idText) + "' is not a widget id";
        return nullptr;
    }
    engine::Node* node = GUI_IDManager::FindNode(id);
    if (node == nullptr) *found = "no widget has id " + std::to_string(id);
    return node;
}

Outcome ScriptRunner::Click(engine::Node& node) {
    if (!node.ActiveInHierarchy()) return Outcome::Fail("'" + node.Name() + "' is hidden");
    auto* button = node.GetComponent<engine::Button>();
    if (button == nullptr) return Outcome::Fail("'" + node.Name() + "' is not a button");
    if (!button->IsInteractable()) return Outcome::Fail("'" + node.Name() + "' is disabled");
    // As the touch dispatcher does: a toggle with a button on it flips first.
    std::vector<engine::Control*> controls;
    for (const auto& component : node.Components()) {
        auto* control = dynamic_cast<engine::Control*>(component.get());
        if (control != nullptr && control->IsInteractable()) controls.push_back(control);
    }
    for (engine::Control* control : controls) control->OnClick();
    return Outcome::Done();
}

bool ScriptRunner::RunUntil(const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(engine::App::kFixedFrameTime);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() >= deadline || m_App.QuitRequested()) return false;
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
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlank)));
        rest.remove_prefix(std::min(rest.size(), rest.find_first_of(kBlank)));
    }
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlank)));
    return rest;
}

void ScriptRunner::AddBuiltInCommands() {
    AddCommand("quit", [](ScriptRunner&, std::string_view args) {
        Outcome outcome;
        return NoArguments(args, outcome) ? Outcome::Quit() : outcome;
    });
    AddCommand("wait", [](ScriptRunner& runner, std::string_view args) {
        double seconds = 0.0;
        if (!ParseNumber(args, seconds) || !(seconds >= 0.0) || !std::isfinite(seconds)) {
            return Outcome::Fail("'" + std::string(args) + "' is not a number of seconds");
        }
        runner.GetApp().RunFor(seconds);
        return Outcome::Done();
    });
    AddCommand("frames", [](ScriptRunner& runner, std::string_view args) {
        int frames = 0;
        if (!ParseNumber(args, frames) || frames < 0) {
            return Outcome::Fail("'" + std::string(args) + "' is not a number of frames");
        }
        runner.GetApp().RunFrames(frames);
        return Outcome::Done();
    });
    AddCommand("press", [](ScriptRunner& runner, std::string_view args) {
        std::string found;
        engine::Node* node = runner.NodeById(args, &found);
        return node != nullptr ? Click(*node) : Outcome::Fail(found);
    });
    AddCommand("press-child", [](ScriptRunner& runner, std::string_view args) {
        const auto [idText, indexText] = SplitWord(args);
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
            if (shown++ != index) continue;
            engine::Node* button = FirstShownButton(*child);
            if (button == nullptr)
                return Outcome::Fail("no shown button at or below '" + child->Name() + "'");
            return Click(*button);
        }
        return Outcome::Fail("'" + parent->Name() + "' shows " + std::to_string(shown) + " children");
    });
    AddCommand("press-path", [](ScriptRunner& runner, std::string_view args) {
        engine::Node* root = runner.GetScene().UiRoot();
        engine::Node* node = root != nullptr && !args.empty() ? root->Find(args) : nullptr;
        if (node == nullptr) return Outcome::Fail("no node '" + std::string(args) + "' under 'UI Root (2D)'");
        return Click(*node);
    });
    AddCommand("call", [](ScriptRunner&, std::string_view args) {
        const auto [className, operation] = SplitWord(args);
        engine::Component* target = Main::FindByClassName(className);
        if (target == nullptr) return Outcome::Fail("no " + std::string(className) + " is registered");
        if (operation.empty() || !target->ops.Call(operation)) {
            return Outcome::Fail(std::string(className) + " has no operation '" + std::string(operation) +
                                 "'");
        }
        return Outcome::Done();
    });
    AddCommand("type", [](ScriptRunner& runner, std::string_view args) {
        const std::string_view idText = SplitWord(args).first;
        const std::string_view text = runner.RestOfLine(2);
        std::string found;
        engine::Node* node = runner.NodeById(idText, &found);
        if (node == nullptr) return Outcome::Fail(found);
        auto* input = node->GetComponent<engine::TextInput>();
        if (input == nullptr) return Outcome::Fail("'" + node->Name() + "' is not a text input");
        if (!node->ActiveInHierarchy()) return Outcome::Fail("'" + node->Name() + "' is hidden");
        input->SetText(text);
        return Outcome::Done();
    });
    AddCommand("expect-visible", [](ScriptRunner& runner, std::string_view args) {
        std::string found;
        engine::Node* node = runner.NodeById(args, &found);
        if (node == nullptr) return Outcome::Fail(found);
        return node->ActiveInHierarchy() ? Outcome::Done()
                                         : Outcome::Fail("'" + node->Name() + "' is hidden");
    });
    AddCommand("expect-hidden", [](ScriptRunner& runner, std::string_view args) {
        std::string found;
        engine::Node* node = runner.NodeById(args, &found);
        if (node == nullptr) return Outcome::Fail(found);
        return node->ActiveInHierarchy() ? Outcome::Fail("'" + node->Name() + "' is shown") : Outcome::Done();
    });
    AddCommand("expect-text", [](ScriptRunner& runner, std::string_view args) {
        const std::string_view idText = SplitWord(args).first;
        const std::string_view text = runner.RestOfLine(2);
        std::string found;
        engine::Node* node = runner.NodeById(idText, &found);
        if (node == nullptr) return Outcome::Fail(found);
        auto* label = node->GetComponent<engine::Label>();
        if (label == nullptr) return Outcome::Fail("'" + node->Name() + "' is not a label");
        if (label->Text() != text) return Outcome::Fail("the label shows '" + label->Text() + "'");
        return Outcome::Done();
    });
    AddCommand("expect-state", [](ScriptRunner&, std::string_view args) {
        const std::optional<GAMEROOMSTATE> wanted = GameRoomStateFromName(args);
        if (!wanted) return Outcome::Fail("'" + std::string(args) + "' is not a game-room state");
        if (Main::m_Stage == nullptr) return Outcome::Fail("there is no stage");
        const GAMEROOMSTATE state = Main::m_Stage->GetState();
        if (state != *wanted) return Outcome::Fail("the state is " + std::string(GameRoomStateName(state)));
        return Outcome::Done();
    });
    AddCommand("wait-visible", [](ScriptRunner& runner, std::string_view args) {
        const auto [idText, secondsText] = SplitWord(args);
        std::string found;
        engine::Node* node = runner.NodeById(idText, &found);
        if (node == nullptr) return Outcome::Fail(found);
        double seconds = 0.0;
        if (!ParseNumber(secondsText, seconds) || !(seconds >= 0.0)) {
            return Outcome::Fail("'" + std::string(secondsText) + "' is not a number of seconds");
        }
        const int id = std::stoi(std::string(idText));
        auto shown = [id] {
            engine::Node* current = GUI_IDManager::FindNode(id);
            return current != nullptr && current->ActiveInHierarchy();
        };
        if (!runner.RunUntil(shown, seconds)) return Outcome::Fail("'" + node->Name() + "' is still hidden");
        return Outcome::Done();
    });
    AddCommand("wait-state", [](ScriptRunner& runner, std::string_view args) {
        const auto [name, secondsText] = SplitWord(args);
        const std::optional<GAMEROOMSTATE> wanted = GameRoomStateFromName(name);
        if (!wanted) return Outcome::Fail("'" + std::string(name) + "' is not a game-room state");
        double seconds = 0.0;
        if (!ParseNumber(secondsText, seconds) || !(seconds >= 0.0)) {
            return Outcome::Fail("'" + std::string(secondsText) + "' is not a number of seconds");
        }
        if (Main::m_Stage == nullptr) return Outcome::Fail("there is no stage");
        if (!runner.RunUntil([&] { return Main::m_Stage->GetState() == *wanted; }, seconds)) {
            return Outcome::Fail("the state is still " +
                                 std::string(GameRoomStateName(Main::m_Stage->GetState())));
        }
        return Outcome::Done();
    });
    AddCommand("screenshot", [](ScriptRunner& runner, std::string_view args) {
        if (args.empty()) return Outcome::Fail("no file named");
        engine::Renderer* renderer = runner.GetApp().GetPlatform().renderer.get();
        if (renderer == nullptr) return Outcome::Fail("no renderer in this run (headless)");
        engine::Image image;
        const int width = static_cast<int>(engine::kDesignWidth);
        const int height = static_cast<int>(engine::kDesignHeight);
        if (!renderer->Capture(runner.GetApp().GetScene(), nullptr, width, height, image)) {
            return Outcome::Fail("the renderer could not capture the screen");
        }
        const std::vector<std::uint8_t> png = renderer->EncodePng(image);
        if (png.empty()) return Outcome::Fail("the picture could not be encoded");
        const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
        if (!engine::WriteFileAtomic(std::filesystem::path(std::string(args)), bytes)) {
            return Outcome::Fail("cannot write '" + std::string(args) + "'");
        }
        return Outcome::Done();
    });
}

}  // namespace stylist
