#pragma once
// Loads the game tables when the first frame starts, before any state acts.

#include "engine/core/Component.h"

namespace stylist {

class GameTableLoader : public engine::Component {
    ENGINE_COMPONENT(GameTableLoader)
  public:
    void Start() override;
};

}  // namespace stylist
