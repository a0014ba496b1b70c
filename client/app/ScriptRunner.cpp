#include "client/app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "base/Strings.h"
#include "client/app/GUI_IDManager.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/UserFolders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"

namespace stylist {
namespace {

using Outcome = ScriptRunner::Outcome;

std::string_view Trim(std::string_view text) {
    return base::Trim(text, " \t\r");
}

}  // namespace

ScriptRunner::ScriptRunner(engine::App& app, GameScene& scene) : m_App(app), m_Scene(scene) {
    AddCommands(BuiltInCommands());
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    m_Commands[std::move(name)] = std::move(command);
}

void ScriptRunner::AddCommands(std::span<const CommandEntry> entries) {
    for (const CommandEntry& entry : entries) AddCommand(std::string(entry.name), entry.run);
}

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
    const std::optional<int> id = base::ParseNumber<int>(idText);
    if (!id) {
        *found = "'" + std::string(idText) + "' is not a widget id";
        return nullptr;
    }
    engine::Node* node = GUI_IDManager::FindNode(*id);
    if (node == nullptr) *found = "no widget has id " + std::to_string(*id);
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

}  // namespace stylist
