// The lobby against the real stylist-server over loopback HTTP: the client
// signs in and enters the town while a second player, a plain protocol
// client, reports from elsewhere; each sees the other, and the client's
// avatar of that player follows the player's reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/app/Main.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/UserData.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownWindow.h"
#include "engine/core/App.h"
#include "engine/ui/Label.h"
#include "tests/client/support/LiveClient.h"
#include "tests/server/support/TestServer.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;

LobbyCharSlot2* AvatarNamed(const std::string& name) {
    for (LobbyCharSlot2* slot : Main::m_LobbyCharManager->m_OtherCharList)
        if (slot->m_isUse && slot->m_LobbyCharData.m_NickName == name) return slot;
    return nullptr;
}

std::optional<protocol::AnswerLine> ReportAs(servertest::TestClient& other, const std::string& x) {
    return other.Send("reportmypos", {{"UserID", other.UserId()},
                                      {"id", "0"},
                                      {"LastChatMessage", ""},
                                      {"PosX", x},
                                      {"PosY", "-150"},
                                      {"CostumeIndex", "0,-1,-1,-1"},
                                      {"StageType", "0"}});
}

TEST(LobbyWithServer, PlayersInTheTownSeeEachOther) {
    servertest::TestServer server;
    ASSERT_TRUE(server.Start()) << server.Error();

    servertest::TestClient other = server.Client();
    const auto login = other.Login("lobby-other-device", "Bora");
    ASSERT_TRUE(login) << other.LastError();
    ASSERT_EQ(login->result, "1");
    const auto first = ReportAs(other, "600");
    ASSERT_TRUE(first) << other.LastError();
    ASSERT_EQ(first->result, "1");

    LivePlayer client(server, "lobby-itest-device");
    ASSERT_TRUE(client.Built()) << client.Error();
    engine::App& app = client.App();
    ASSERT_TRUE(client.SignIn()) << server.Log();

    Main::CallOp("SelectCharWindow", "ClickTown");
    ASSERT_TRUE(Main::m_TownWindow->m_isVisible);
    ASSERT_TRUE(RunUntil(app, [] { return AvatarNamed("Bora") != nullptr && LivePlayer::Idle(); }))
        << server.Log();
    LobbyCharSlot2& bora = *AvatarNamed("Bora");
    EXPECT_EQ(bora.Position().x, 600.0f);
    EXPECT_EQ(bora.Position().y, -150.0f);
    EXPECT_NE(bora.m_LobbyCharData.m_ID, Main::m_UserData->m_RecomCode);
    // The server clock came with the answer.
    EXPECT_GT(Main::m_ServerTime, 1.6e9);
    // The client is never shown an avatar of itself.
    for (LobbyCharSlot2* slot : Main::m_LobbyCharManager->m_OtherCharList) {
        if (slot->m_isUse) {
            EXPECT_NE(slot->m_LobbyCharData.m_ID, Main::m_UserData->m_RecomCode);
        }
    }

    // The other player sees the client, under its own nickname and code.
    const auto seen = ReportAs(other, "640");
    ASSERT_TRUE(seen) << other.LastError();
    ASSERT_EQ(seen->result, "1");
    const std::string mine =
        std::to_string(Main::m_UserData->m_RecomCode) + "`" + Main::m_UserData->m_NickName + "`";
    EXPECT_THAT(seen->payload, HasSubstr(mine));

    // The next report of the client brings the new target, and the avatar walks there.
    ASSERT_TRUE(RunUntil(app, [&] { return bora.m_LobbyCharData.m_Pos.x == 640.0f; })) << server.Log();
    ASSERT_TRUE(RunUntil(app, [&] { return bora.Position().x == 640.0f; }));
    EXPECT_EQ(&bora, AvatarNamed("Bora"));

    // Leaving the town stops the reports.
    Main::CallOp("TownWindow", "ClickTown");
    ASSERT_TRUE(RunUntil(app, [] { return LivePlayer::Idle(); }));
    const double clock = Main::m_LobbyCharManager->m_fReportMyPosUpdateTime;
    app.RunFor(6.0);
    EXPECT_EQ(Main::m_LobbyCharManager->m_fReportMyPosUpdateTime, clock);
}

}  // namespace
}  // namespace stylist::test
