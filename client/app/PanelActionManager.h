#pragma once
// Shows a panel at once or fades it out over a second and hides it. Only the
// layout uses it (its operations can be bound to buttons).

#include "engine/core/Component.h"

namespace engine {
class Panel;
class Tween;
}  // namespace engine

namespace stylist {

class PanelActionManager : public engine::Component {
    ENGINE_COMPONENT(PanelActionManager)
  public:
    static constexpr float kHideSeconds = 1.0f;

    engine::Panel* m_Panel = nullptr;

    void Show();
    void changeAlpha(float newAlphaValue);
    void Hide();
    void CloseEnd();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;

  private:
    engine::Tween& FadeTween();
};

}  // namespace stylist
