#pragma once
// Marks a label below a button whose colour follows the button's enabled
// state (CommonFuctions::ActiveSubBtnState).

#include "engine/core/Component.h"

namespace stylist {

class GUI_ButtonDisableLink : public engine::Component {
    ENGINE_COMPONENT(GUI_ButtonDisableLink)
};

}  // namespace stylist
