#pragma once
// The town's hint: an arrow at the shop nearest the player and a line under
// it. A shop in view gets the arrow on its door and "tap a shop"; with none
// in view the arrow stands at the screen's edge on the shop's side and the
// line says to walk there. It reads where the world has scrolled to after
// the lobby moved, and writes only when what it shows changes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace stylist {

class TownStore;

class TownHint : public engine::Component {
    ENGINE_COMPONENT(TownHint)
  public:
    static constexpr int kTextTapShop = 20263;     // a shop in view
    static constexpr int kTextWalkToShop = 20460;  // none in view
    // A shop counts as in view while this much of it is on the screen.
    static constexpr float kInViewMargin = 60.0f;
    // The arrow over a shop's door, above the shop's bottom edge.
    static constexpr float kArrowOverDoor = 130.0f;
    // The side arrow: this far in from the screen's edge, at this height.
    static constexpr float kSideInset = 40.0f;
    static constexpr float kSideY = -10.0f;

    // Set with the layout.
    engine::Label* m_Label = nullptr;
    engine::Sprite* m_Arrow = nullptr;

    // The shop the hint points at now (null before the first frame in town).
    const TownStore* PointedStore() const { return m_Pointed; }
    bool PointsIntoView() const { return m_InView; }

    // Points at the shop nearest the screen's middle among those shown.
    void Refresh();

    void DeclareFields(engine::FieldBinder& binder) override;
    void LateUpdate() override;

  private:
    void FindStores();
    std::vector<TownStore*> m_Stores;
    bool m_Found = false;
    const TownStore* m_Pointed = nullptr;
    bool m_InView = false;
};

}  // namespace stylist
