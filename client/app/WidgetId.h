#pragma once
// One widget a window finds by id, with the kind its code asks for. Every
// window exports its list (kWidgetIds) so that one test can check them all
// against the layout.

#include <string_view>

namespace stylist {

struct WidgetId {
    int id;
    // node, button, label, sprite, texture, panel, scroll, grid, input,
    // slider, toggle, progress, scrollbar, or a component type name.
    std::string_view kind;
};

}  // namespace stylist
