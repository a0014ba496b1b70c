#include <gtest/gtest.h>

#include <sstream>

#include "server/admin/Admin.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;

int Admin(GameFixture& game, const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    const int status = server::RunAdmin(game.Settings(), args, o, e);
    if (out != nullptr) *out = o.str() + e.str();
    return status;
}

TEST(Admin, BanWithAReasonThenUnban) {
    GameFixture game;
    const gametest::Session user = game.Login("dev-1");
    ASSERT_EQ(Admin(game, {"ban", user.id, "abusive", "names"}), 0);
    const server::Answer refused = game.Call("getmaillist", {{"UserID", user.id}}, user);
    EXPECT_EQ(refused.command, "banuser");
    EXPECT_EQ(refused.payload, "abusive names");
    EXPECT_EQ(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}).command, "banuser");
    // The banned login issued no new key: the old session works again once unbanned.
    ASSERT_EQ(Admin(game, {"unban", user.id}), 0);
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "getmaillist");
    ASSERT_EQ(Admin(game, {"hackban", user.id}), 0);
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "hackbantime");
}

TEST(Admin, ShowAndRefusals) {
    GameFixture game;
    const gametest::Session user = game.Login("dev-1", "Anna");
    std::string out;
    ASSERT_EQ(Admin(game, {"show", user.id}, &out), 0);
    EXPECT_NE(out.find("nickname Anna"), std::string::npos) << out;
    EXPECT_NE(out.find("jewels 500"), std::string::npos) << out;
    EXPECT_EQ(Admin(game, {"show", "424242"}, &out), 1);
    EXPECT_EQ(Admin(game, {"show", "Anna"}), 2);
    EXPECT_EQ(Admin(game, {"ban", user.id}), 2);  // no reason
    EXPECT_EQ(Admin(game, {"ban", user.id, "a&b"}), 2);
    EXPECT_EQ(Admin(game, {"mail", user.id, "Mail", "-5"}), 2);
    EXPECT_EQ(Admin(game, {"mail", user.id, "Mail", "5", "line\nbreak"}), 2);
    EXPECT_EQ(Admin(game, {"fly", user.id}), 2);
    EXPECT_EQ(Admin(game, {}), 2);
}

}  // namespace
