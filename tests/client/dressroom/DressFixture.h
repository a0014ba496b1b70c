#pragma once
// A headless client at the dressing room: the shared headless client on the
// scripted link over a data folder the test holds, signed in by hand, so
// that each test starts at an open dressing room without a sign-in exchange.

#include <gtest/gtest.h>

#include <vector>

#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "tables/CategoryTable.h"
#include "tables/ErrorList.h"
#include "tables/ItemTable.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"

namespace stylist::test {

class DressClient : public HeadlessClient {
  public:
    // Files in `data` (a local state) must be written before construction.
    explicit DressClient(const TempFolder& data)
        : HeadlessClient({.dataFolder = data.Path(), .deviceId = "room-device"}) {
        Build();
        SignInByHand();
        // Past the first opening's mail fetch, which would hold the link; the
        // mailbox tests turn it back on.
        Room().m_FirstOpen = false;
    }

    SelectCharWindow& Room() { return *Main::m_SelectCharWindow; }
    OutfitEditor& Editor() { return *Main::m_OutfitEditor; }
    DeckListWindow& Decks() { return *Main::m_DeckListWindow; }

    ItemTable& Item(int index) {
        ItemTable* item = Tables().Find_ITM_Table(index);
        EXPECT_NE(item, nullptr) << "item " << index;
        return *item;
    }
    CategoryTable& Category(int index) {
        for (const auto& cat : Tables().m_CAT)
            if (cat != nullptr && cat->m_Index == index) return *cat;
        ADD_FAILURE() << "category " << index;
        return *Tables().m_CAT.front();
    }
    // Items of a category that the lists show, in table order.
    std::vector<int> Listed() {
        std::vector<int> indices;
        for (ItemListSlot* slot : Room().m_SlotList2)
            if (slot->m_isUse) indices.push_back(slot->m_pITM->index);
        return indices;
    }

    // Shows the next message and answers it.
    void AnswerYes() {
        Frames(1);
        ASSERT_TRUE(Box().isShow);
        Box().ClickYes();
    }
};

}  // namespace stylist::test
