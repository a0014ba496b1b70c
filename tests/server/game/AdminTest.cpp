/*
 * Runs the operator's commands inside the test process with server::RunAdmin on the fixture's
 * settings, then sends game requests to see their effect on the same accounts. Exit status 0 means
 * done, 1 that the account does not exist, and 2 that the command line itself was refused. The
 * tests check the status together with the printed text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "server/admin/Admin.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;
using testing::HasSubstr;

// Returns the exit status and, if asked, the normal output followed by the error output as one
// text, so a check need not know which stream carried a message.
int Admin(GameFixture& game, const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    const int status = server::RunAdmin(game.Settings(), args, o, e);
    if (out != nullptr) *out = o.str() + e.str();
    return status;
}

TEST(Admin, BanWithAReasonThenUnban) {
    GameFixture game;
    const gametest::Session user = game.Login("dev-1");
    // The words after the id are joined with spaces: "abusive" and "names" reach the player as
    // "abusive names".
    ASSERT_EQ(Admin(game, {"ban", user.id, "abusive", "names"}), 0);
    const server::Answer refused = game.Call("getmaillist", {{"UserID", user.id}}, user);
    EXPECT_EQ(refused.command, "banuser");
    EXPECT_EQ(refused.payload, "abusive names");
    EXPECT_EQ(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}).command, "banuser");
    // The banned login issued no new key: the old session works again once unbanned.
    ASSERT_EQ(Admin(game, {"unban", user.id}), 0);
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "getmaillist");
    ASSERT_EQ(Admin(game, {"hackban", user.id}), 0);
    // A hack ban answers with its own command, "hackbantime", where a ban with a reason answers
    // "banuser" and carries the reason.
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "hackbantime");
}

TEST(Admin, ShowAndRefusals) {
    GameFixture game;
    const gametest::Session user = game.Login("dev-1", "Anna");
    std::string out;
    ASSERT_EQ(Admin(game, {"show", user.id}, &out), 0);
    EXPECT_THAT(out, HasSubstr("nickname Anna"));
    EXPECT_THAT(out, HasSubstr("jewels 500"));
    // A well-formed id without an account gives 1. A word that is no id, such as "Anna" below,
    // gives 2.
    EXPECT_EQ(Admin(game, {"show", "424242"}, &out), 1);
    EXPECT_THAT(out, HasSubstr("no account 424242"));

    // Command lines that must be refused with status 2, each with a piece of the message. The
    // empty list stands for a call without a command, which prints the usage.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } refusals[] = {
        {{"show", "Anna"}, "USER must be an account id, not \"Anna\""},
        {{"ban", user.id}, "ban: missing REASON"},
        {{"ban", user.id, "a&b"}, "the reason may not hold control characters"},
        // A negative value is the command's word, not an option.
        {{"mail", user.id, "Mail", "-5"}, "VALUE must be a whole number of jewels"},
        {{"mail", user.id, "Mail"}, "mail: missing VALUE"},
        {{"mail", user.id, "Mail", "5", "line\nbreak"}, "KIND and TEXT may not hold control characters"},
        {{"mail", user.id, "Item", "777"}, "no item 777 in the game tables"},
        {{"show", user.id, "extra"}, "show: unexpected argument 'extra'"},
        {{"fly", user.id}, "unknown command 'fly'"},
        {{}, "usage: stylist-server admin --settings FILE COMMAND"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(Admin(game, r.args, &out), 2) << testing::PrintToString(r.args);
        EXPECT_THAT(out, HasSubstr(r.expected)) << testing::PrintToString(r.args);
    }
}

// Once the fixed arguments are read, words that look like options are plain text: "--spam", "-"
// and "bots" become the reason "--spam - bots".
TEST(Admin, TheWordsOfAReasonOrAMailPassAsTheyAre) {
    GameFixture game;
    const gametest::Session user = game.Login("dev-1");
    std::string out;
    ASSERT_EQ(Admin(game, {"ban", user.id, "--spam", "-", "bots"}, &out), 0) << out;
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).payload, "--spam - bots");
    ASSERT_EQ(Admin(game, {"unban", user.id}), 0);
    ASSERT_EQ(Admin(game, {"mail", user.id, "Mail", "0", "--from", "the", "team"}, &out), 0) << out;
    // Zero is accepted as a value, while the negative one in the refusals above is not.
    EXPECT_THAT(out, HasSubstr("(Mail, 0)"));
    EXPECT_THAT(game.Call("getmaillist", {{"UserID", user.id}}, user).payload, HasSubstr("--from the team"));
}

}  // namespace
