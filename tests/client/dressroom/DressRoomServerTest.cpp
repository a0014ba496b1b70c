// The dressing room against the real stylist-server over loopback HTTP,
// driven through the real windows, slots and message box: sign in, buy with
// jewels, try on, save, list, load, delete, enter the contest, unlock a video
// item and take the video bonus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/DeckListSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The list slot showing `item` in the room's grid, after choosing its tab.
ItemListSlot* ShowItem(ItemTable& item) {
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    for (const auto& cat : Main::m_GameTableManager->m_CAT)
        if (cat != nullptr && cat->m_CategoryIndex == item.Category) room.ClickItemTab(cat.get());
    for (const auto& sca : Main::m_GameTableManager->m_SCA)
        if (sca != nullptr && sca->m_Index == item.m_iSubCATIndex &&
            Main::m_OutfitEditor->m_pCurSCA != nullptr)
            room.ClickSubItemTab(sca.get());
    return item.m_pItemListSlot != nullptr && item.m_pItemListSlot->m_pITM == &item ? item.m_pItemListSlot
                                                                                    : nullptr;
}

// The text of `code` up to its first placeholder: what every message made
// from it shows.
std::string TextStart(int code) {
    const std::string text = Main::m_ErrorList->GetErrorText(code);
    const std::string start = text.substr(0, text.find('{'));
    EXPECT_THAT(start, Not(IsEmpty())) << "text " << code;
    return start;
}

ItemTable* FindItem(int buyType, std::int64_t maxPrice) {
    for (const auto& item : Main::m_GameTableManager->m_ITM) {
        if (item == nullptr || item->m_isShow == 0 || item->m_isBuy != 0 || item->m_BuyType != buyType)
            continue;
        if (item->Category == 17 || item->m_iSTOIndex != 0) continue;
        if (buyType == 1 && (item->m_isPrice <= 0 || item->m_isPrice > maxPrice)) continue;
        return item.get();
    }
    return nullptr;
}

TEST(DressRoomWithServer, BuyTryOnSaveLoadDeleteEnterAndVideos) {
    servertest::TestServerOptions options;
    options.economyJson = "\"starting_jewels\":2000,\"video_reward_jewels\":7";
    servertest::TestServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    LivePlayer client(server, "room-itest-device");
    ASSERT_TRUE(client.Built()) << client.Error();
    engine::App& app = client.App();

    ASSERT_TRUE(client.PressGuestLogin());
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    UserData& user = *Main::m_UserData;
    ASSERT_TRUE(client.WaitForRoom()) << server.Log();
    client.Settle(SettleAnswers::PlainOnly);
    ASSERT_EQ(user.m_HaveJewel, 2000);

    // Buy with jewels: the total falls by the price, the slot loses its price.
    ItemTable* bought = FindItem(1, 2000);
    ASSERT_NE(bought, nullptr);
    ItemListSlot* slot = ShowItem(*bought);
    ASSERT_NE(slot, nullptr);
    slot->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItem));
    ASSERT_TRUE(RunUntil(app, [&] { return bought->m_isBuy == 1 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_EQ(user.m_HaveJewel, 2000 - bought->m_isPrice);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kJewelLabelId)->Text(),
              engine::Format("{0:N0}", user.m_HaveJewel));
    EXPECT_FALSE(slot->m_PriceRoot->ActiveSelf());

    // A purchase whose answer never arrived: the client still shows the item
    // for sale and an old total. The retry is answered "owned already" with
    // the purchase's record; nothing is charged twice and the client catches up.
    const std::int64_t paid = user.m_HaveJewel;
    bought->m_isBuy = 0;
    user.SetJewel(2000);
    slot->UpdateSelf();
    slot->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItem));
    ASSERT_TRUE(RunUntil(app, [&] { return bought->m_isBuy == 1 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_EQ(user.m_HaveJewel, paid);
    EXPECT_FALSE(slot->m_PriceRoot->ActiveSelf());

    // Try it on.
    const int costumeSlot = Main::m_OutfitEditor->m_pCurCAT->m_Index;
    slot->ClickBtn();
    EXPECT_EQ(Main::m_OutfitEditor->m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(costumeSlot)],
              bought->index);
    EXPECT_TRUE(slot->m_CheckObj->ActiveSelf());
    const std::string worn = room.GetCurDeckString();

    // Save it and see it in the list.
    const std::size_t savedBefore = user.m_DeckList.size();
    Main::CallOp("SelectCharWindow", "ClickSaveBtn");
    ASSERT_TRUE(client.Confirm(GameMessageType::SaveDeck));
    ASSERT_TRUE(
        RunUntil(app, [&] { return user.m_DeckList.size() == savedBefore + 1 && LivePlayer::Idle(); }));
    client.Settle(SettleAnswers::PlainOnly);
    EXPECT_THAT(client.Seen(), Contains(HasSubstr(TextStart(104))));
    EXPECT_EQ(user.m_DeckList.back().GetCostumeString(), worn);
    room.ClickDeckBtn();
    DeckListWindow& list = *Main::m_DeckListWindow;
    ASSERT_TRUE(list.m_isVisible);
    DeckListSlot* row = list.m_SlotList.at(savedBefore);
    EXPECT_EQ(row->m_IndexLabel->Text(), std::to_string(savedBefore + 1));

    // Load it over a reset outfit.
    room.ClickResetBtn();
    ASSERT_NE(room.GetCurDeckString(), worn);
    row->ClickLoadBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::LoadDeck));
    EXPECT_EQ(room.GetCurDeckString(), worn);
    EXPECT_FALSE(list.m_isVisible);

    // Delete it.
    room.ClickDeckBtn();
    list.m_SlotList.at(savedBefore)->ClickDeleteBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::DeleteDeck));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_DeckList.size() == savedBefore && LivePlayer::Idle(); }));
    EXPECT_FALSE(list.m_SlotList.at(savedBefore)->node().ActiveSelf());
    list.CloseWindow();

    // Enter the contest: the server sets a new entry lock.
    room.ClickUploadContestBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::UploadContest));
    ASSERT_TRUE(RunUntil(app, [&] {
        return user.m_UploadLockEndTime > Main::m_ServerTime && LivePlayer::Idle();
    })) << server.Log();
    client.Settle(SettleAnswers::PlainOnly);
    EXPECT_THAT(client.Seen(), Contains(HasSubstr(TextStart(105))));

    // Unlock a video item.
    ItemTable* video = FindItem(4, 0);
    ASSERT_NE(video, nullptr);
    ItemListSlot* videoSlot = ShowItem(*video);
    ASSERT_NE(videoSlot, nullptr);
    EXPECT_TRUE(videoSlot->m_AdsRoot->ActiveSelf());
    videoSlot->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItemAds));
    ASSERT_TRUE(RunUntil(app, [&] { return video->m_isBuy == 1 && LivePlayer::Idle(); })) << server.Log();
    EXPECT_FALSE(videoSlot->m_AdsRoot->ActiveSelf());

    // The video bonus.
    const std::int64_t before = user.m_HaveJewel;
    room.ClickShowAdsBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::ShowRewardAds));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_HaveJewel == before + 7 && LivePlayer::Idle(); }))
        << server.Log();
    client.Settle(SettleAnswers::PlainOnly);
    EXPECT_THAT(client.Seen(), Contains(HasSubstr(TextStart(118))));
    EXPECT_EQ(Main::m_PHPServerLayer->m_FailedExchanges, 0);
}

}  // namespace
}  // namespace stylist::test
