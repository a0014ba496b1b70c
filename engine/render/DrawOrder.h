#pragma once
// The one drawing order that drawing and touch dispatch share. Everything
// drawn belongs to its nearest panel; panels draw by depth, then tree order.
// Inside a panel, widgets draw at the panel's sorting order by widget depth
// and tree order; sprite renderers draw by sorting layer, sorting order and
// depth (smaller depth in front); at equal order, widgets go first.

#include <functional>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Component;
class Node;
class Panel;

struct OrderedItem {
    const Component* component = nullptr;
    const Panel* panel = nullptr;  // null outside every panel
    bool clipped = false;
    Rect clip;  // world space, when clipped
};

// The enabled widgets and sprite renderers on active nodes under `root`
// (root included) that `accept` takes, first drawn first.
std::vector<OrderedItem> CollectInDrawOrder(const Node& root,
                                            const std::function<bool(const Component&)>& accept);

}  // namespace engine
