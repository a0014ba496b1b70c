/*
 * Shows a panel at full alpha at once, or fades it out with a tween and then deactivates its node.
 * Show and Hide share one tween, so Show can cancel a fade that is still running.
 */
#include "client/app/PanelActionManager.h"

#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Tween.h"

namespace stylist {

void PanelActionManager::BindOps() {
    ops.On("Show", [this] { Show(); });
    ops.On("Hide", [this] { Hide(); });
    ops.On("CloseEnd", [this] { CloseEnd(); });
}

void PanelActionManager::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_Panel", m_Panel);
}

void PanelActionManager::Show() {
    if (m_Panel == nullptr) return;
    // A fade left running would lower the alpha again and end in CloseEnd, hiding the panel just
    // shown.
    FadeTween().Stop();
    m_Panel->SetAlpha(1.0f);
    m_Panel->node().SetActive(true);
}

void PanelActionManager::changeAlpha(float newAlphaValue) {
    if (m_Panel != nullptr) m_Panel->SetAlpha(newAlphaValue);
}

void PanelActionManager::Hide() {
    if (m_Panel == nullptr) {
        base::LogDebug("PanelActionManager on '", node().Name(), "': no panel to hide");
        return;
    }
    engine::Tween& tween = FadeTween();
    // Starts from full alpha whatever the panel has now; halfway through, at 0.5 s, the curve
    // gives 0.5.
    tween.m_From = 1.0f;
    tween.m_To = 0.0f;
    tween.m_Duration = kHideSeconds;
    tween.m_Curve = engine::Ease::EaseInOutQuart;
    tween.m_OnUpdate = [this](float value) { changeAlpha(value); };
    tween.m_OnFinished = [this] { CloseEnd(); };
    tween.Play();
}

void PanelActionManager::CloseEnd() {
    if (m_Panel != nullptr) m_Panel->node().SetActive(false);
}

engine::Tween& PanelActionManager::FadeTween() {
    // The fade runs on this component's own node, so hiding the panel (which
    // may be this node's child) does not stop it half-way.
    if (auto* tween = node().GetComponent<engine::Tween>()) return *tween;
    // Added on first use, then found and reused by later calls.
    return node().AddComponent<engine::Tween>();
}

}  // namespace stylist
