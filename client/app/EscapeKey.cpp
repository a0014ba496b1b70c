#include "client/app/EscapeKey.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"

namespace stylist {
namespace {

// Widget ids are added to node names ("Close  1901").
bool IsCloseButton(const engine::Node& node) {
    const std::string& name = node.Name();
    for (const std::string_view close : EscapeKey::kCloseNames) {
        if (name == close) return true;
        if (name.size() > close.size() + 2 && name.starts_with(close) &&
            name.compare(close.size(), 2, "  ") == 0)
            return true;
    }
    return false;
}

}  // namespace

void EscapeKey::Update() {
    engine::App* app = GetApp();
    const engine::Input* input = app != nullptr ? app->GetPlatform().input.get() : nullptr;
    if (input != nullptr && input->KeyDown(engine::Key::Escape)) CloseTopWindow();
}

bool EscapeKey::CloseTopWindow() {
    engine::App* app = GetApp();
    if (app == nullptr) return false;
    engine::Node& root = app->GetScene().Root();
    // The drawing order says which window is on top; the hit test that the
    // button still takes a finger there (not covered by a message box).
    engine::DrawList list;
    list.Build(root);
    const engine::UiInput touch(root);
    const auto& commands = list.Commands();
    for (auto command = commands.rbegin(); command != commands.rend(); ++command) {
        if (command->node == nullptr || !IsCloseButton(*command->node)) continue;
        auto* button = command->node->GetComponent<engine::Button>();
        if (button == nullptr || !button->IsInteractable()) continue;
        if (touch.HitTest(button->HitRect().center) != button) return false;
        button->OnClick();
        return true;
    }
    return false;
}

}  // namespace stylist
