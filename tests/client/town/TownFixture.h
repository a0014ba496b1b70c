#pragma once
// The dressing-room client with the town's helpers: items made into a
// store's stock and the entries a store lists. The town leaves exchanges
// open (the lobby reports as soon as the town opens); Drain() answers them.

#include <string>
#include <vector>

#include "client/dressroom/ItemListSlot.h"
#include "client/town/TownStoreWindow.h"
#include "client/town/TownWindow.h"
#include "tables/CategoryTable.h"
#include "tables/ItemTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {

inline TownWindow& Town() {
    return *Main::m_TownWindow;
}
inline TownStoreWindow& Store() {
    return *Main::m_TownStoreWindow;
}

// The indices the store's item list shows, in order.
inline std::vector<int> StoreListed() {
    std::vector<int> indices;
    for (ItemListSlot* slot : Store().m_SlotList2)
        if (slot->m_isUse) indices.push_back(slot->m_pITM->index);
    return indices;
}

// Shown items of `category`, in table order, at most `count`.
inline std::vector<ItemTable*> ItemsOf(DressClient& client, int category, std::size_t count) {
    std::vector<ItemTable*> items;
    for (const auto& item : client.Tables().m_ITM)
        if (item != nullptr && item->Category == category && item->m_isShow != 0 && items.size() < count)
            items.push_back(item.get());
    EXPECT_EQ(items.size(), count) << "category " << category;
    return items;
}

// Makes `item` part of store `store`'s stock as an owned item.
inline ItemTable& Stock(ItemTable& item, int store, int buyType = 0, int owned = 1, int price = 0) {
    item.m_iSTOIndex = store;
    item.m_BuyType = buyType;
    item.m_isBuy = owned;
    item.m_isPrice = price;
    return item;
}

// The store entry showing `item`, or null.
inline ItemListSlot* EntryOf(const ItemTable& item) {
    for (ItemListSlot* slot : Store().m_SlotList2)
        if (slot->m_isUse && slot->m_pITM == &item) return slot;
    return nullptr;
}

}  // namespace stylist::test
