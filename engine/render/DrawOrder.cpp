/*
 * Flattens a node tree into one list, first drawn first. A depth-first walk puts each accepted
 * component into the group of its nearest enabled panel; the groups are then sorted by panel
 * depth, and each group's entries are sorted on their own before being appended. Since a group is
 * emitted whole, a sorting layer reorders things within one panel and cannot lift them past
 * another. One counter numbers both nodes and entries during the walk, and those numbers settle
 * ties.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// At least one of `widget` and `renderer` is set, because Walk skips other components; DrawsBefore
// relies on this when it reads `renderer` for a non-widget.
struct Entry {
    const Component* component;
    const Widget* widget;
    const SpriteRenderer* renderer;
    std::size_t treeIndex;
};

struct Group {
    const Panel* panel = nullptr;
    std::size_t treeIndex = 0;
    std::vector<Entry> entries;
};

struct Walker {
    const std::function<bool(const Component&)>& accept;
    std::vector<Group> groups;
    std::size_t counter = 0;

    void Walk(const Node& node, std::size_t group) {
        // Returning here also leaves out the node's whole subtree.
        if (!node.ActiveSelf()) return;
        std::size_t index = counter++;
        if (const Panel* panel = node.GetComponent<Panel>(); panel != nullptr && panel->enabled) {
            // The current group is passed down as an index, since this push_back may move the
            // vector's elements.
            groups.push_back(Group{panel, index, {}});
            group = groups.size() - 1;
        }
        for (const auto& component : node.Components()) {
            if (!component->enabled) continue;
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            const auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get());
            if ((widget == nullptr && renderer == nullptr) || !accept(*component)) continue;
            groups[group].entries.push_back(Entry{component.get(), widget, renderer, counter++});
        }
        for (const auto& child : node.Children()) Walk(*child, group);
    }
};

bool DrawsBefore(const Entry& a, const Entry& b, int panelOrder) {
    auto key = [&](const Entry& e) {
        if (e.widget != nullptr) return std::tuple<int, int, int>(0, panelOrder, 0);
        // With panel order 5, a renderer at layer 0 and order 5 gets (0, 5, 1) and follows the
        // widgets' (0, 5, 0); at order 4, or on layer -1, it precedes them.
        return std::tuple<int, int, int>(e.renderer->sortingLayer, e.renderer->sortingOrder, 1);
    };
    auto ka = key(a);
    auto kb = key(b);
    if (ka != kb) return ka < kb;
    if (a.widget != nullptr && b.widget != nullptr && a.widget->m_Depth != b.widget->m_Depth) {
        return a.widget->m_Depth < b.widget->m_Depth;
    }
    if (a.renderer != nullptr && b.renderer != nullptr && a.renderer->depth != b.renderer->depth) {
        return a.renderer->depth > b.renderer->depth;  // farther away first
    }
    return a.treeIndex < b.treeIndex;
}

}  // namespace

std::vector<OrderedItem> CollectInDrawOrder(const Node& root,
                                            const std::function<bool(const Component&)>& accept) {
    Walker walker{accept, {}, 0};
    // It must exist before Walk, which indexes `groups` with 0. It sorts as depth 0, so panels of
    // negative depth draw before it.
    walker.groups.push_back(Group{});  // what lies above every panel
    walker.Walk(root, 0);

    auto depthOf = [](const Group& g) { return g.panel != nullptr ? g.panel->m_Depth : 0; };
    std::stable_sort(walker.groups.begin(), walker.groups.end(), [&](const Group& a, const Group& b) {
        if (depthOf(a) != depthOf(b)) return depthOf(a) < depthOf(b);
        return a.treeIndex < b.treeIndex;
    });

    std::vector<OrderedItem> out;
    for (Group& group : walker.groups) {
        int panelOrder = group.panel != nullptr ? group.panel->m_SortingOrder : 0;
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [&](const Entry& a, const Entry& b) { return DrawsBefore(a, b, panelOrder); });
        OrderedItem item;
        item.panel = group.panel;
        if (group.panel != nullptr) item.clipped = group.panel->EffectiveClip(item.clip);
        for (const Entry& entry : group.entries) {
            item.component = entry.component;
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace engine
