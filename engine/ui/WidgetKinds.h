#pragma once
// Matching widgets against the kinds code asks for by id, for the test that
// walks every window's ids over the loaded layout.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

struct WidgetIdExpectation {
    int id = 0;
    // node, button, label, sprite, texture, panel, scroll view, grid, input,
    // slider, toggle, progress, scroll bar, or a component type name.
    std::string kind;
};

// Whether `node` carries a widget of `kind` ("node" is any node).
bool NodeHasKind(const Node& node, std::string_view kind);

// One message per id that `lookup` cannot find or whose node lacks the kind.
std::vector<std::string> CheckWidgetIds(const std::vector<WidgetIdExpectation>& expected,
                                        const std::function<const Node*(int id)>& lookup);

}  // namespace engine
