#include "client/dressroom/EmptySlot.h"

#include "client/app/Main.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/core/Node.h"

namespace stylist {

void EmptySlot::BindOps() {
    ops.On("ClickBtn", [this] { ClickBtn(); });
}

void EmptySlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
}

void EmptySlot::ClickBtn() {
    // The room's button takes off in the room's category; a town store's
    // (its layout has one of its own) is taken by the store by name.
    SelectCharWindow* room = Main::m_SelectCharWindow;
    bool inRoom = false;
    for (const engine::Node* n = &node(); n != nullptr && room != nullptr; n = n->Parent())
        inRoom = inRoom || n == room->m_MainPanel;
    if (inRoom) {
        if (room->m_isVisible) room->ClickItem(nullptr);
        return;
    }
    if (engine::Component* store = Main::FindByClassName("TownStoreWindow"))
        store->ops.Call("ClickEmptySlot");
}

}  // namespace stylist
