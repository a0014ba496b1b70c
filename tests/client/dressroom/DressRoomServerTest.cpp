// The dressing room against the real stylist-server over loopback HTTP,
// driven through the real windows, slots and message box: sign in, buy with
// jewels, try on, save, list, load, delete, enter the contest, unlock a video
// item and take the video bonus.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/app/ClientSettings.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/Stage.h"
#include "client/data/ErrorList.h"
#include "client/data/GameTableManager.h"
#include "client/data/ItemTable.h"
#include "client/dressroom/DeckListSlot.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/backends/curl/CurlHttp.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

template <class Pred>
bool RunUntil(engine::App& app, Pred done, double seconds = 20.0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        app.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class RoomWithServer {
  public:
    explicit RoomWithServer(servertest::TestServer& server) {
        engine::HeadlessOptions headless;
        headless.dataFolder = server.Folder() + "/client";
        headless.cacheFolder = server.Folder() + "/client/cache";
        headless.deviceId = "room-itest-device";
        headless.languageCode = "en";
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        platform.http = std::make_unique<engine::CurlHttp>();
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(
            "{\"server_url\":\"" + server.Url() + "\",\"cipher_key\":\"" + server.CipherKey() + "\"}",
            "settings", &error))
            << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
    }
    ~RoomWithServer() {
        scene.reset();
        app.reset();
    }

    bool Idle() const { return !Main::m_PHPServerLayer->isSending(); }
    // Runs until the box shows a message of `type`, answering plain
    // messages on the way (each is remembered), then presses Yes.
    bool Confirm(GameMessageType type) {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        const bool shown = RunUntil(*app, [&] {
            if (!box.isShow) return false;
            if (box.m_CurWindowInfo.WindowType == type) return true;
            seen.push_back(box.m_CurWindowInfo.exp);
            box.ClickYes();
            return false;
        });
        if (shown) box.ClickYes();
        return shown;
    }
    // Answers whatever plain messages arrive until the link is idle again.
    void Settle() {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        RunUntil(*app, [&] {
            if (box.isShow && box.m_CurWindowInfo.WindowType == GameMessageType::NorMessage) {
                seen.push_back(box.m_CurWindowInfo.exp);
                box.ClickYes();
            }
            return Idle() && !box.isShow && box.m_YesNoWindows.empty();
        });
    }
    // The list slot showing `item` in the room's grid, after choosing its tab.
    ItemListSlot* ShowItem(ItemTable& item) {
        SelectCharWindow& room = *Main::m_SelectCharWindow;
        for (const auto& cat : Main::m_GameTableManager->m_CAT)
            if (cat != nullptr && cat->m_CategoryIndex == item.Category) room.ClickItemTab(cat.get());
        for (const auto& sca : Main::m_GameTableManager->m_SCA)
            if (sca != nullptr && sca->m_Index == item.m_iSubCATIndex && room.m_pCurSCA != nullptr)
                room.ClickSubItemTab(sca.get());
        return item.m_pItemListSlot != nullptr && item.m_pItemListSlot->m_pITM == &item ? item.m_pItemListSlot
                                                                                        : nullptr;
    }
    bool SawText(int code) const {
        const std::string text = Main::m_ErrorList->GetErrorText(code);
        const std::string start = text.substr(0, text.find('{'));
        for (const std::string& s : seen)
            if (!start.empty() && s.find(start) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    std::vector<std::string> seen;
};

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
    RoomWithServer client(server);
    engine::App& app = *client.app;

    app.RunFrames(2);
    ASSERT_TRUE(Main::CallOp("LoginWindow", "ClickGuestLogin"));
    SelectCharWindow& room = *Main::m_SelectCharWindow;
    UserData& user = *Main::m_UserData;
    ASSERT_TRUE(RunUntil(app, [&] { return room.m_isVisible && client.Idle(); })) << server.Log();
    client.Settle();
    ASSERT_EQ(user.m_HaveJewel, 2000);

    // Buy with jewels: the total falls by the price, the slot loses its price.
    ItemTable* bought = FindItem(1, 2000);
    ASSERT_NE(bought, nullptr);
    ItemListSlot* slot = client.ShowItem(*bought);
    ASSERT_NE(slot, nullptr);
    slot->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItem));
    ASSERT_TRUE(RunUntil(app, [&] { return bought->m_isBuy == 1 && client.Idle(); })) << server.Log();
    EXPECT_EQ(user.m_HaveJewel, 2000 - bought->m_isPrice);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kJewelLabelId)->Text(),
              engine::Format("{0:N0}", user.m_HaveJewel));
    EXPECT_FALSE(slot->m_PriceRoot->ActiveSelf());

    // Try it on.
    const int costumeSlot = room.m_pCurCAT->m_Index;
    slot->ClickBtn();
    EXPECT_EQ(room.m_CurDeckInfo.m_CostumeIndex[static_cast<std::size_t>(costumeSlot)], bought->index);
    EXPECT_TRUE(slot->m_CheckObj->ActiveSelf());
    const std::string worn = room.GetCurDeckString();

    // Save it and see it in the list.
    const std::size_t savedBefore = user.m_DeckList.size();
    Main::CallOp("SelectCharWindow", "ClickSaveBtn");
    ASSERT_TRUE(client.Confirm(GameMessageType::SaveDeck));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_DeckList.size() == savedBefore + 1 && client.Idle(); }));
    client.Settle();
    EXPECT_TRUE(client.SawText(104));
    EXPECT_EQ(user.m_DeckList.back().GetCostumeString(), worn);
    room.ClickDeckBtn();
    DeckListWindow& list = *Main::m_DeckListWindow;
    ASSERT_TRUE(list.m_isVisible);
    DeckListSlot* row = list.m_SlotList.at(savedBefore);
    EXPECT_EQ(row->m_IndexLabel->Text(), std::to_string(user.m_DeckList.back().m_id));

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
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_DeckList.size() == savedBefore && client.Idle(); }));
    EXPECT_FALSE(list.m_SlotList.at(savedBefore)->node().ActiveSelf());
    list.CloseWindow();

    // Enter the contest: the server sets a new entry lock.
    room.ClickUploadContestBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::UploadContest));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_UploadLockEndTime > Main::m_ServerTime && client.Idle(); }))
        << server.Log();
    client.Settle();
    EXPECT_TRUE(client.SawText(105));

    // Unlock a video item.
    ItemTable* video = FindItem(4, 0);
    ASSERT_NE(video, nullptr);
    ItemListSlot* videoSlot = client.ShowItem(*video);
    ASSERT_NE(videoSlot, nullptr);
    EXPECT_TRUE(videoSlot->m_AdsRoot->ActiveSelf());
    videoSlot->ClickBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::BuyItemAds));
    ASSERT_TRUE(RunUntil(app, [&] { return video->m_isBuy == 1 && client.Idle(); })) << server.Log();
    EXPECT_FALSE(videoSlot->m_AdsRoot->ActiveSelf());

    // The video bonus.
    const std::int64_t before = user.m_HaveJewel;
    room.ClickShowAdsBtn();
    ASSERT_TRUE(client.Confirm(GameMessageType::ShowRewardAds));
    ASSERT_TRUE(RunUntil(app, [&] { return user.m_HaveJewel == before + 7 && client.Idle(); }))
        << server.Log();
    client.Settle();
    EXPECT_TRUE(client.SawText(118));
    EXPECT_EQ(Main::m_PHPServerLayer->m_FailedExchanges, 0);
}

}  // namespace
}  // namespace stylist::test
