#pragma once
// Escape closes the window on top, as a tap on its close button would: the
// last drawn close button that a finger could reach at its centre is pressed.
// Windows without a close (the title, the dressing room) ignore the key.

#include <string_view>

#include "engine/core/Component.h"

namespace stylist {

class EscapeKey : public engine::Component {
    ENGINE_COMPONENT(EscapeKey)
  public:
    // Names of the buttons that close their window (the town's and its
    // stores' "Back" leave them the same way).
    static constexpr std::string_view kCloseNames[] = {"Close", "Back"};

    void Update() override;
    // Presses the top window's close button; false when there is none.
    bool CloseTopWindow();
};

}  // namespace stylist
