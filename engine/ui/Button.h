#pragma once
// A button: a click runs its bindings in the order they were made. A
// disabled button delivers no clicks and shows its disabled sprite.

#include <string>
#include <string_view>

#include "engine/ui/Control.h"
#include "engine/ui/EventBindings.h"

namespace engine {

class Sprite;

class Button : public Control {
    ENGINE_COMPONENT(Button)
  public:
    bool m_IsEnabled = true;
    // The sprite that shows the button's state; the node's own sprite when not set.
    Sprite* m_TargetSprite = nullptr;
    std::string m_NormalSprite;
    std::string m_PressedSprite;
    std::string m_DisabledSprite;
    EventBindings m_OnClick;

    void AddBinding(Component* target, std::string op) { m_OnClick.Add(target, std::move(op)); }
    void AddBinding(std::string targetType, std::string op) {
        m_OnClick.AddByName(std::move(targetType), std::move(op));
    }

    void SetEnabled(bool isEnabled);
    bool IsEnabled() const { return m_IsEnabled; }
    void SetNormalSprite(std::string_view name);
    bool IsPressed() const { return m_Pressed; }

    // Delivers a click as a touch would; false when the button takes none.
    bool Click();

    bool IsInteractable() const override { return enabled && m_IsEnabled; }
    void OnPress(bool pressed) override;
    void OnClick() override { Click(); }

    void Start() override { ApplyState(); }
    void DeclareFields(FieldBinder& binder) override;

  private:
    void ApplyState();
    bool m_Pressed = false;
};

}  // namespace engine
