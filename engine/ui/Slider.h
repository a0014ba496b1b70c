#pragma once
// A value from 0 to 1 set by code or by dragging along the widget's width.
// The foreground sprite's fill and the thumb's position follow the value.

#include "engine/ui/Control.h"
#include "engine/ui/EventBindings.h"

namespace engine {

class Sprite;

class Slider : public Control {
    ENGINE_COMPONENT(Slider)
  public:
    float m_Value = 0.0f;
    Sprite* m_Foreground = nullptr;
    Node* m_Thumb = nullptr;
    // Runs when the value changes, with the slider's node as argument.
    EventBindings m_OnChange;

    float Value() const { return m_Value; }
    void SetValue(float value);

    bool WantsDrag() const override { return true; }
    void OnDrag(Vec2 position, Vec2 delta) override;
    void Start() override { Show(); }
    void DeclareFields(FieldBinder& binder) override;

  private:
    void Show();
};

// Where `position` falls along `rect` from 0 (left or bottom) to 1.
float ValueAlong(const Rect& rect, Vec2 position, bool vertical);

}  // namespace engine
