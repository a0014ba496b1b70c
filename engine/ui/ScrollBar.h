#pragma once
// A scroll bar: its value (0 at the start of the content, 1 at the end) and
// its size (the shown part of the content, 0 to 1) follow its scroll view;
// setting the value, by code or by dragging, scrolls the view.

#include "engine/ui/Control.h"
#include "engine/ui/EventBindings.h"

namespace engine {

class ScrollView;
class Sprite;

class ScrollBar : public Control {
    ENGINE_COMPONENT(ScrollBar)
  public:
    float m_Value = 0.0f;
    float m_BarSize = 1.0f;
    bool m_Vertical = true;
    // The thumb: moved and sized along the bar.
    Node* m_Thumb = nullptr;
    ScrollView* m_ScrollView = nullptr;
    EventBindings m_OnChange;

    float Value() const { return m_Value; }
    void SetValue(float value);
    void SetBarSize(float size);
    // Used by the scroll view to show its position without scrolling again.
    void ShowPosition(float value, float size);

    bool WantsDrag() const override { return true; }
    void OnDrag(Vec2 position, Vec2 delta) override;
    void DeclareFields(FieldBinder& binder) override;

  private:
    void Show();
};

}  // namespace engine
