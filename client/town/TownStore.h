#pragma once
// One store building in the town: shows its store's name and opens the
// store's screen when pressed. Which store it is comes with the town scene.

#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace stylist {

class StoreTable;

class TownStore : public engine::Component {
    ENGINE_COMPONENT(TownStore)
  public:
    // Set with the layout.
    int m_StoreIndex = 0;
    engine::Label* m_StoreNameLabel = nullptr;
    engine::Sprite* m_StoreImage = nullptr;
    // Found at start; null when no store record has m_StoreIndex.
    StoreTable* m_pSTO = nullptr;

    void ClickStore();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Start() override;

  private:
    engine::Step FindStore();
};

}  // namespace stylist
