#pragma once
// An on/off switch. Toggles sharing a group number (not 0) in the same tree
// behave as one choice: switching one on switches the others off, and
// clicking the one that is on leaves it on. The check mark node is shown
// while the toggle is on.

#include "engine/ui/Control.h"
#include "engine/ui/EventBindings.h"

namespace engine {

class Toggle : public Control {
    ENGINE_COMPONENT(Toggle)
  public:
    bool m_Value = false;
    int m_Group = 0;
    Node* m_Checkmark = nullptr;
    // Runs whenever the value changes, with the toggle's node as argument.
    EventBindings m_OnChange;

    bool Value() const { return m_Value; }
    void Set(bool value);

    void OnClick() override;
    void Start() override { ShowCheckmark(); }
    void DeclareFields(FieldBinder& binder) override;

  private:
    void ShowCheckmark();
};

}  // namespace engine
