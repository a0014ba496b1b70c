/*
 * While the town window is visible, picks the shown store nearest the middle of the screen and
 * sets one arrow and one line of text for it. The buildings are collected once, but each Refresh
 * measures them anew, because the world scrolls beneath a fixed screen. A building whose store
 * record has not been found is passed over until a later frame finds it.
 */
#include "client/town/TownHint.h"

#include <cmath>
#include <limits>

#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/TownStore.h"
#include "client/town/TownWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace stylist {
namespace {

constexpr float kHalfScreenWidth = 320.0f;

}  // namespace

void TownHint::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_Label", m_Label);
    binder.Field("m_Arrow", m_Arrow);
}

void TownHint::FindStores() {
    // The buildings never change; the stage's set decides which are shown.
    if (m_Found || Main::m_LobbyCharManager == nullptr) return;
    const LobbyCharManager& lobby = *Main::m_LobbyCharManager;
    for (engine::Node* set : {lobby.m_Town0BuildRoot, lobby.m_Town1BuildRoot, lobby.m_Town2BuildRoot})
        if (set != nullptr) set->GetComponentsInChildren(m_Stores, true);
    // Reached only once a lobby manager exists; until then each Refresh tries the search again.
    m_Found = true;
}

void TownHint::LateUpdate() {
    if (Main::m_TownWindow == nullptr || !Main::m_TownWindow->m_isVisible) return;
    Refresh();
}

void TownHint::Refresh() {
    FindStores();
    // Stores and the hint share the town screen's origin, so a store's world
    // position is where it shows on the screen.
    const TownStore* nearest = nullptr;
    engine::Vec2 at;
    float best = std::numeric_limits<float>::max();
    float height = 0.0f;
    for (const TownStore* store : m_Stores) {
        if (!store->node().ActiveInHierarchy() || store->m_pSTO == nullptr) continue;
        const engine::Vec2 position = store->node().WorldPosition();
        // Only the sideways distance counts. Of two stores equally near, the first in the list
        // keeps the hint.
        if (std::fabs(position.x) >= best) continue;
        best = std::fabs(position.x);
        nearest = store;
        at = position;
        const auto* picture = store->node().GetComponent<engine::Widget>();
        height = picture != nullptr ? picture->m_Size.y : 0.0f;
    }
    // Stored before the return below, so PointedStore gives null while no store is shown.
    m_Pointed = nearest;
    if (nearest == nullptr) {
        if (m_Arrow != nullptr && m_Arrow->node().ActiveSelf()) m_Arrow->node().SetActive(false);
        return;
    }
    // The limit is 320 - 60 = 260: a store centred at x = -250 is in view, one at 270 is not.
    m_InView = best <= kHalfScreenWidth - kInViewMargin;
    engine::Vec2 arrow;
    std::string sprite;
    float facing = 1.0f;
    if (m_InView) {
        // Half the height leads from the centre to the bottom edge: a picture 300 high at y = 50
        // ends at -100, which puts the arrow at 30.
        arrow = {at.x, at.y - height * 0.5f + kArrowOverDoor};
        sprite = "hint_arrow_down";
    } else {
        facing = at.x > 0.0f ? 1.0f : -1.0f;
        arrow = {facing * (kHalfScreenWidth - kSideInset), kSideY};
        sprite = "hint_arrow_side";
    }
    if (m_Arrow != nullptr) {
        engine::Node& node = m_Arrow->node();
        if (!node.ActiveSelf()) node.SetActive(true);
        if (node.localPosition != arrow) node.localPosition = arrow;
        if (m_Arrow->m_SpriteName != sprite) m_Arrow->SetSpriteName(sprite);
        // The side arrow is drawn pointing right; mirrored for a shop on the left.
        const engine::Vec2 scale{facing, 1.0f};
        if (node.localScale != scale) node.localScale = scale;
    }
    if (m_Label != nullptr) {
        const std::string text = GameText(m_InView ? kTextTapShop : kTextWalkToShop);
        // A missing text leaves the line as it was.
        if (!text.empty() && m_Label->m_Text != text) m_Label->SetText(text);
    }
}

}  // namespace stylist
