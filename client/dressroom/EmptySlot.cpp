#include "client/dressroom/EmptySlot.h"

#include "client/app/Main.h"
#include "tables/CategoryTable.h"
#include "client/dressroom/SelectCharWindow.h"

namespace stylist {

void EmptySlot::BindOps() {
    ops.On("ClickBtn", [this] { ClickBtn(); });
}

void EmptySlot::DeclareFields(engine::FieldBinder& binder) {
    binder.Value("m_isUse", m_isUse);
}

void EmptySlot::ClickBtn() {
    SelectCharWindow* room = Main::m_SelectCharWindow;
    if (room != nullptr && room->m_isVisible) room->ClickItem(nullptr);
    if (engine::Component* store = Main::FindByClassName("TownStoreWindow"))
        store->ops.Call("ClickEmptySlot");
    if (room != nullptr && room->m_pCurCAT != nullptr) {
        const int slot = room->m_pCurCAT->m_Index;
        if (slot >= 0 && slot < DeckInfo::kSlotCount)
            room->m_LastClickItemSlot[static_cast<std::size_t>(slot)] = nullptr;
    }
}

}  // namespace stylist
