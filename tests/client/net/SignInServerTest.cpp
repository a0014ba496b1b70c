// Sign-in through the client's own server link and user state, against the
// real stylist-server over loopback HTTP.

#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/Stage.h"
#include "client/dressroom/DeckInfo.h"
#include "client/net/GoldPanel.h"
#include "client/net/PHPServerLayer.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/ui/Label.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

// Runs the client against a real server over loopback and compares what the client holds with what
// the server was set up to give. A separate test client first saves an outfit under the same
// device ID, so the sign-in has something to load. The app then runs until sign-in and the costume
// request are both done, and the user data is checked before the labels that show it.
constexpr const char* kDevice = "itest-device-0001";

TEST(SignInWithServer, GuestSignInFillsUserDataAndTheSavedCostumes) {
    servertest::TestServerOptions serverOptions;
    serverOptions.economyJson = "\"starting_jewels\":1234";
    servertest::TestServer server(serverOptions);
    ASSERT_TRUE(server.Start()) << server.Error();

    // The same device saved an outfit before (from another session).
    {
        servertest::TestClient other = server.Client();
        // Must use the same device ID as the player below; another one would lead to another
        // account, without the saved outfit.
        ASSERT_TRUE(other.Login(kDevice, "NoNameites"));
        const auto saved = other.Send(
            "savecostume",
            {{"UserID", other.UserId()}, {"CostumeIndex", DeckInfo::Default().GetCostumeString()}});
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->result, "1") << saved->payload;
    }

    LivePlayer player(server, kDevice);
    ASSERT_TRUE(player.Built()) << player.Error();
    engine::App& app = player.App();

    ASSERT_TRUE(player.PressGuestLogin());
    UserData& user = *Main::m_UserData;
    const bool signedIn = RunUntil(app, [&] {
        // The state changes with the sign-in answer, before the costumes arrive, so the state
        // alone would end the wait too early.
        return Main::m_Stage->GetState() == GAMEROOMSTATE::SELECTCHAR &&
               !Main::m_PHPServerLayer->isSending() && !user.m_DeckList.empty();
    });
    ASSERT_TRUE(signedIn) << "state " << GameRoomStateName(Main::m_Stage->GetState()) << "\n" << server.Log();

    EXPECT_FALSE(user.m_ID.empty());
    EXPECT_NE(user.iLoginKey, -1);
    EXPECT_EQ(user.m_GoogleID, kDevice);
    EXPECT_EQ(user.m_HaveJewel, 1234);
    EXPECT_FALSE(user.m_NickName.empty());
    ASSERT_EQ(user.m_DeckList.size(), 1u);
    EXPECT_EQ(user.m_DeckList[0].m_CostumeIndex, DeckInfo::Default().m_CostumeIndex);
    EXPECT_EQ(Main::m_PHPServerLayer->m_FailedExchanges, 0);
    EXPECT_GT(Main::m_ServerTime, 1.6e9);

    app.RunFor(1.2);
    EXPECT_TRUE(Main::m_GoldPanel->m_isVisible);
    // The 1234 starting jewels set in the server options, shown with a thousands separator.
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kJewelLabelId)->Text(), "1,234");
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(GoldPanel::kNickNameLabelId)->Text(), user.m_NickName);
}

}  // namespace
}  // namespace stylist::test
