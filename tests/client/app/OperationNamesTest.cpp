// Operations named as text resolve. A button bound with the layout, a button
// bound in code, a `Main::CallOp` in the client's source and a `call` of the
// shipped demo script each name a window or manager and one of its
// operations; a typo in any of them would make a press do nothing, silently.
// These tests build the whole scene and fail naming the binding that does not
// resolve.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/app/Main.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventBindings.h"
#include "engine/ui/ScrollBar.h"
#include "tests/client/support/HeadlessClient.h"

namespace stylist::test {
namespace {

using testing::IsEmpty;

// Bindings that name an operation their target lacks on purpose: the button
// exists and does nothing.
bool KnownInert(const engine::Node& node, const engine::EventBindings::Binding& binding) {
    return binding.op == "ClickContestBtn" &&
           node.Name().ends_with(std::to_string(SelectCharWindow::kContestBtnId));
}

std::string PathOf(const engine::Node& node) {
    std::string path = node.Name();
    for (const engine::Node* up = node.Parent(); up != nullptr && up->Parent() != nullptr; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

void CheckBindings(engine::Node& node, const engine::EventBindings& bindings,
                   std::vector<std::string>& broken) {
    for (const engine::EventBindings::Binding& binding : bindings.List()) {
        if (KnownInert(node, binding)) continue;
        engine::Component* target =
            binding.target != nullptr ? binding.target : engine::ResolveTarget(binding.targetType, node);
        if (target == nullptr) {
            broken.push_back(PathOf(node) + ": no " + binding.targetType + " for " + binding.op);
        } else if (!target->ops.Has(binding.op)) {
            broken.push_back(PathOf(node) + ": " + std::string(target->TypeName()) + " has no operation " +
                             binding.op);
        }
    }
}

void CheckTree(engine::Node& node, std::vector<std::string>& broken) {
    if (auto* button = node.GetComponent<engine::Button>()) CheckBindings(node, button->m_OnClick, broken);
    if (auto* bar = node.GetComponent<engine::ScrollBar>()) CheckBindings(node, bar->m_OnChange, broken);
    for (const auto& child : node.Children()) CheckTree(*child, broken);
}

// "Window", "Operation" pairs written as text in `text` by `pattern` (two groups).
std::vector<std::pair<std::string, std::string>> NamedCalls(const std::string& text,
                                                            const std::regex& pattern) {
    std::vector<std::pair<std::string, std::string>> calls;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        calls.emplace_back((*it)[1], (*it)[2]);
    return calls;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OperationNames : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_Client.Build()); }

    // Why `window.operation` does not resolve in the built scene, or empty.
    static std::string Unresolved(const std::string& window, const std::string& operation) {
        engine::Component* target = Main::FindByClassName(window);
        if (target == nullptr) return window + " is not registered";
        if (!target->ops.Has(operation)) return window + " has no operation " + operation;
        return {};
    }

    HeadlessClient m_Client;
};

TEST_F(OperationNames, EveryButtonInTheSceneReachesAnOperation) {
    std::vector<std::string> broken;
    CheckTree(m_Client.app->GetScene().Root(), broken);
    EXPECT_THAT(broken, IsEmpty());
}

TEST_F(OperationNames, EveryCallByNameInTheSourceAndTheDemoScriptResolves) {
    const std::filesystem::path root = STYLIST_SOURCE_ROOT;
    std::vector<std::string> broken;
    const std::regex callOp(R"re(CallOp\(\s*"(\w+)"\s*,\s*"(\w+)"\s*\))re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "client")) {
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        for (const auto& [window, op] : NamedCalls(ReadFile(entry.path()), callOp))
            if (std::string why = Unresolved(window, op); !why.empty())
                broken.push_back(entry.path().filename().string() + ": " + why);
    }
    const std::regex scriptCall(R"(^call (\w+) (\w+)\s*$)", std::regex::multiline);
    for (const auto& [window, op] : NamedCalls(ReadFile(root / "scripts" / "demo"), scriptCall))
        if (std::string why = Unresolved(window, op); !why.empty()) broken.push_back("scripts/demo: " + why);
    EXPECT_THAT(broken, IsEmpty());
}

// The check itself catches a misspelt name, bound either way.
TEST_F(OperationNames, AMisspeltBindingIsNamed) {
    engine::Node& probe = m_Client.scene->UiRoot()->AddChild("Probe");
    auto& button = probe.AddComponent<engine::Button>();
    button.m_OnClick.AddByName("PauseWindow", "OpenWindw");
    button.m_OnClick.AddByName("PauseWndow", "OpenWindow");
    std::vector<std::string> broken;
    CheckTree(probe, broken);
    EXPECT_THAT(broken, testing::ElementsAre(testing::HasSubstr("PauseWindow has no operation OpenWindw"),
                                             testing::HasSubstr("no PauseWndow for OpenWindow")));
    EXPECT_THAT(Unresolved("PauseWindow", "OpenWindw"), testing::HasSubstr("no operation"));
}

}  // namespace
}  // namespace stylist::test
