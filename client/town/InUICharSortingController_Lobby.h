#pragma once
// Keeps the parts of one town avatar in depth order: every part is given the
// same drawing order, and its depth follows the avatar's vertical position,
// so that a figure lower on the screen is drawn in front of one higher up.
// Within a figure, a part with a higher own order stays in front.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
class Panel;
class SpriteRenderer;
}  // namespace engine

namespace stylist {

class InUICharSortingController_Lobby : public engine::Component {
    ENGINE_COMPONENT(InUICharSortingController_Lobby)
  public:
    static constexpr int kBaseOrderRaise = 10;
    static constexpr int kOrderAbovePanel = 2;
    static constexpr int kDefaultLayer = 0;  // the "Default" drawing layer

    InUICharSortingController_Lobby() = default;
    // A copy collects its own parts (the source's belong to the source).
    InUICharSortingController_Lobby(const InUICharSortingController_Lobby& other)
        : engine::Component(other), m_MyTransform(other.m_MyTransform) {}

    std::vector<engine::SpriteRenderer*> m_pSpriteRenderer;
    std::vector<int> m_pSpriteRendererDefaultSortingOrder;
    std::vector<float> m_pSpriteRendererLastZ;
    // The parts' materials when collected: a part's colour stands for it here.
    std::vector<engine::SpriteRenderer*> m_pDefaultMaterial;
    int m_CharMinSortOrder = 1;
    bool m_isStop = true;
    engine::Panel* m_pParentPanel = nullptr;
    // The avatar's own node; set with the template (its parent when unset).
    engine::Node* m_MyTransform = nullptr;

    void Init();
    void Stop();
    // The depth step: run every frame after all movement.
    void ApplyDepth();
    // The depth offset of a local vertical position: y × −10 toward zero.
    static int DepthStep(float localY);

    void DeclareFields(engine::FieldBinder& binder) override;
    void LateUpdate() override;

  private:
    bool m_PanelLookedUp = false;
    std::vector<engine::SpriteRenderer*> m_Alive;
};

}  // namespace stylist
