#pragma once
// A headless client at the dressing room: the real scene (layout, tables,
// windows) with a scripted server link, a data folder of its own, the
// English texts loaded and a signed-in user set by hand, so that each test
// starts at an open dressing room without a sign-in exchange.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/DeckListWindow.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/ScriptedRewardedAds.h"
#include "engine/core/App.h"
#include "protocol/Answer.h"
#include "tables/ErrorList.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"
#include "tests/client/app/ClientFixture.h"
#include "tests/client/net/ScriptedHttp.h"

namespace stylist::test {

inline constexpr const char* kRoomKey = "0123456789abcdef0123456789ABCDEF";

struct Shown {
    GameMessageType type;
    std::string text;
    int item;
};

class DressClient {
  public:
    // Files in `data` (a local state) must be written before construction.
    explicit DressClient(const TempFolder& data) {
        engine::HeadlessOptions headless;
        headless.dataFolder = data.Path();
        headless.cacheFolder = data.Path() / "cache";
        headless.deviceId = "room-device";
        headless.languageCode = "en";
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        auto scripted = std::make_unique<ScriptedHttp>(kRoomKey);
        http = scripted.get();
        platform.http = std::move(scripted);
        ads = dynamic_cast<engine::ScriptedRewardedAds*>(platform.ads.get());
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(
            std::string("{\"cipher_key\":\"") + kRoomKey + "\",\"server_url\":\"http://scripted.test/api\"}",
            "test settings", &error))
            << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
        app->RunFrames(1);  // the tables load on the first frame
        Main::m_ErrorList->Load_ErrorListFile(ErrorList::kErrorListFile, UserData::kEnglish);
        UserData& user = *Main::m_UserData;
        user.m_ID = "user-1";
        user.m_NickName = "Mina";
        user.iLoginKey = 7;
        user.m_AlbaIndex = -1;
        Main::m_GoldPanel->UpdateBuyState();
        // Past the first opening's mail fetch, which would hold the link; the
        // mailbox tests turn it back on.
        Room().m_FirstOpen = false;
    }
    ~DressClient() {
        scene.reset();
        app.reset();
    }

    SelectCharWindow& Room() { return *Main::m_SelectCharWindow; }
    DeckListWindow& Decks() { return *Main::m_DeckListWindow; }
    UserData& User() { return *Main::m_UserData; }
    GameTableManager& Tables() { return *Main::m_GameTableManager; }
    MessageBoxManager& Box() { return *Main::m_MessageBoxManager; }
    void Frames(int n) { app->RunFrames(n); }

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

    // The message shown now (if any), then the queue.
    std::vector<Shown> Messages() {
        std::vector<Shown> all;
        if (Box().isShow)
            all.push_back({Box().m_CurWindowInfo.WindowType, Box().m_CurWindowInfo.exp,
                           Box().m_CurWindowInfo.m_ShowItemIndex});
        for (const auto& queued : Box().m_YesNoWindows)
            all.push_back({queued.WindowType, queued.exp, queued.m_ShowItemIndex});
        return all;
    }
    void ClearMessages() {
        Box().m_YesNoWindows.clear();
        if (Box().isShow) Box().ShowMessage(false);
    }
    // Shows the next message and answers it.
    void AnswerYes() {
        Frames(1);
        ASSERT_TRUE(Box().isShow);
        Box().ClickYes();
    }
    // The answer line the server would send.
    static std::string AnswerLine(const std::string& command, const std::string& result,
                                  const std::string& payload) {
        return protocol::BuildAnswerLine(command, result, payload);
    }
    // Answers the open exchange with `line` and lets the client handle it.
    void Reply(const std::string& line) {
        ASSERT_TRUE(http->Answer(line));
        Frames(2);
    }
    // The "select" of the last post and its record.
    std::string LastCommand() const {
        const auto commands = http->Commands();
        return commands.empty() ? std::string() : commands.back();
    }
    std::string LastJson() const { return http->JsonOf(http->AllPosted().size() - 1); }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    ScriptedHttp* http = nullptr;
    engine::ScriptedRewardedAds* ads = nullptr;
};

}  // namespace stylist::test
