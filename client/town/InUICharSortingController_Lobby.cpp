/*
 * Replaces the drawing order of an avatar's sprite parts with depths that follow its height on the
 * screen. Init collects the parts and clears m_isStop, which starts out true, so nothing is
 * written before it has run. From then on LateUpdate recomputes the depths until Stop. The lists
 * filled by Init share one index per part and must stay the same length.
 */
#include "client/town/InUICharSortingController_Lobby.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace stylist {

void InUICharSortingController_Lobby::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_MyTransform", m_MyTransform);
}

int InUICharSortingController_Lobby::DepthStep(float localY) {
    // A y of -25.37 gives 253 and a y of 12.34 gives -123, so the step grows as the avatar moves
    // down.
    return static_cast<int>(std::trunc(localY * -10.0f));
}

void InUICharSortingController_Lobby::Init() {
    m_isStop = false;
    if (!HasNode()) return;
    if (!m_PanelLookedUp) {
        m_PanelLookedUp = true;
        m_pParentPanel = engine::FindPanel(node());
    }
    m_CharMinSortOrder = (m_pParentPanel != nullptr ? m_pParentPanel->m_SortingOrder : 0) + 1;
    m_pSpriteRenderer.clear();
    m_pSpriteRendererDefaultSortingOrder.clear();
    m_pSpriteRendererLastZ.clear();
    m_pDefaultMaterial.clear();
    node().GetComponentsInChildren(m_pSpriteRenderer, true);
    for (engine::SpriteRenderer* part : m_pSpriteRenderer) {
        // The part's own order is saved before the lines below overwrite it with the common one;
        // afterwards it can no longer be read from the part.
        m_pSpriteRendererDefaultSortingOrder.push_back(part->sortingOrder + kBaseOrderRaise);
        m_pSpriteRendererLastZ.push_back(part->depth);
        part->sortingOrder = m_CharMinSortOrder + kOrderAbovePanel;
        part->sortingLayer = kDefaultLayer;
        m_pDefaultMaterial.push_back(part);
    }
}

void InUICharSortingController_Lobby::Stop() {
    m_isStop = true;
}

void InUICharSortingController_Lobby::LateUpdate() {
    ApplyDepth();
}

void InUICharSortingController_Lobby::ApplyDepth() {
    if (m_isStop || !HasNode() || !node().ActiveInHierarchy()) return;
    const engine::Node* avatar = m_MyTransform != nullptr ? m_MyTransform : node().Parent();
    const int d = DepthStep(avatar != nullptr ? avatar->localPosition.y : node().localPosition.y);
    // Parts removed since Init are gone from the tree: only those still
    // beneath the sorter are written.
    m_Alive.clear();
    node().GetComponentsInChildren(m_Alive, true);
    const bool unchanged = m_Alive == m_pSpriteRenderer;  // the usual case: nothing removed
    for (std::size_t i = 0; i < m_pSpriteRenderer.size(); ++i) {
        engine::SpriteRenderer* part = m_pSpriteRenderer[i];
        // The pointer is only compared until it is found among the living parts, so a part that
        // was destroyed is never dereferenced.
        if (!unchanged && std::find(m_Alive.begin(), m_Alive.end(), part) == m_Alive.end()) continue;
        // A part of own order 5 was saved as 15; at y = -200 the step is 2000 and the depth
        // -2.015, at y = -100 it is -1.015.
        part->depth = -static_cast<float>(m_pSpriteRendererDefaultSortingOrder[i] + d) / 1000.0f;
    }
}

}  // namespace stylist
