#pragma once
// One queued message of the message box.

#include <string>

#include "client/app/GameMessageType.h"

namespace stylist {

struct YesNoWindowElement {
    GameMessageType WindowType = GameMessageType::NorMessage;
    std::string exp;
    // The item shown in the box (its table index), or -1 for none.
    int m_ShowItemIndex = -1;
};

}  // namespace stylist
