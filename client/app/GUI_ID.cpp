/*
 * Takes a GUI_ID out of the widget registry on destruction.
 */
#include "client/app/GUI_ID.h"

#include "client/app/GUI_IDManager.h"

namespace stylist {

void GUI_ID::OnDestroy() {
    GUI_IDManager::Forget(this);
}

}  // namespace stylist
