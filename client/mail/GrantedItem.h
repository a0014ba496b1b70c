#pragma once
// An item the server has granted (a job's reward item, an item mail): owned
// from now on, with the style points and the dressing room's list refreshed.

namespace stylist {

// False (and a log line) when the item table has no such item.
bool MarkItemGranted(int itemIndex);

}  // namespace stylist
