#pragma once
// The game's component types the layout can name ("GUI_ID", "ItemListSlot",
// windows and managers). New classes join by one line in GameComponents.cpp.

namespace engine {
class ComponentRegistry;
}

namespace stylist {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace stylist
