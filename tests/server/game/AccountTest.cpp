/*
 * Sends login, session, ban and costume requests through a GameFixture and checks the answers
 * field by field. A test builds its own fixture, signs in to get a Session of account id and key,
 * and passes that Session with later calls. The login answer doubles as a view of the account:
 * tests sign in again to read the jewels in field 5 and the item slots in field 6. Time moves when
 * a test changes m_Now.
 */
#include <gtest/gtest.h>

#include "server/core/GenericError.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;
using gametest::Session;

TEST(Login, NewAccountAnswersTheNineteenFields) {
    // The economy must be filled in before the fixture is built from it. 777 and "1.2" come back
    // in fields 5 and 14.
    server::EconomySettings economy;
    economy.startingJewels = 777;
    economy.clientVersion = "1.2";
    economy.contestPrizeItem = gametest::kBackground;
    GameFixture game(economy);
    // An empty id with key "-1" is the session of a client that has not signed in yet.
    const server::Answer answer = game.Call(
        "login",
        {{"GoogleID", "dev-1"}, {"GoogleUserNickName", "NoNamedev-"}, {"UserNickName", "NoNamedev-"}},
        Session{"", "-1"});
    ASSERT_EQ(answer.result, "1");
    EXPECT_EQ(answer.payload.back(), '&');
    const auto f = GameFixture::Fields0(answer);
    // Must hold before the fields are read by index. A field added or removed in the middle shifts
    // all later positions.
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[0], "NoNamedev-");
    EXPECT_EQ(std::to_string(answer.userId), f[1]);
    EXPECT_EQ(f[2].size(), 8u);   // friend code
    EXPECT_EQ(f[3].size(), 16u);  // security code
    // The value must be positive and fit a signed 32-bit integer, whose largest value is
    // 2147483647.
    EXPECT_GT(std::stoll(f[4]), 0);
    EXPECT_LE(std::stoll(f[4]), 2147483647LL);
    EXPECT_EQ(f[5], "777");
    // Item slots in file order, the skipped row included; owned-from-start items are 1.
    EXPECT_EQ(f[6], "1,0,0,0,0,0,0,1,0,1");
    EXPECT_EQ(f[7], "");
    EXPECT_EQ(f[8], "0,0");
    EXPECT_EQ(f[9], "-1");
    EXPECT_EQ(f[10], "0");
    // Seconds with three decimals. An exact text can be expected because the time comes from the
    // fixture's clock, not the system's.
    EXPECT_EQ(f[11], "1700000000.250");
    EXPECT_EQ(f[12], "853");
    EXPECT_EQ(f[13], "0");
    EXPECT_EQ(f[14], "1.2");
    EXPECT_EQ(f[15], "0");
    EXPECT_EQ(f[16], "0");
    EXPECT_EQ(f[17], "0");
    EXPECT_EQ(f[18], "0");
}

// One device keeps its account id over logins, while the key is replaced. The first session works
// until the second login, then gets "keyerror".
TEST(Login, EveryLoginIssuesAFreshKeyAndTheOldSessionGetsKeyError) {
    GameFixture game;
    const Session first = game.Login("dev-1");
    EXPECT_EQ(game.Call("getcharinfo", {{"UserID", first.id}}, first).result, "1");
    const Session second = game.Login("dev-1");
    EXPECT_EQ(second.id, first.id);
    EXPECT_NE(second.key, first.key);
    EXPECT_EQ(game.Call("getcharinfo", {{"UserID", first.id}}, first).command, "keyerror");
    EXPECT_EQ(game.Call("getcharinfo", {{"UserID", second.id}}, second).command, "getcharinfo");
}

TEST(Login, BadGoogleIdsAndNicknames) {
    GameFixture game;
    // Empty, 200 characters long, holding the '&' that closes a login payload, and the byte 0xFF,
    // which is not valid in UTF-8.
    for (const std::string& id :
         {std::string(""), std::string(200, 'x'), std::string("a&b"), std::string("\xFF")}) {
        EXPECT_EQ(game.Call("login", {{"GoogleID", id}}, Session{"", "-1"}).result, "0");
    }
    // A nickname that cannot be stored is replaced, not refused: the player must get in.
    const server::Answer answer =
        game.Call("login", {{"GoogleID", "dev-2"}, {"GoogleUserNickName", "a`b"}, {"UserNickName", "a&b"}},
                  Session{"", "-1"});
    ASSERT_EQ(answer.result, "1");
    // Both names sent hold a separator character, a backquote in one and '&' in the other, so
    // neither can be used.
    EXPECT_EQ(GameFixture::Fields0(answer)[0], "Guest");
}

TEST(Session, WrongStaleOrForeignKeysChangeNothing) {
    GameFixture game;
    const Session other = game.Login("dev-other");
    const Session user = game.Login("dev-1");
    // Gives a number in the same range that is never the real key. Key 5 gives 6; at the upper end
    // 2147483646 gives 1 and 2147483647 gives 2.
    const std::string wrongKey = std::to_string((std::stoll(user.key) % 2147483646) + 1);
    // The session proves who is calling and userId names the account to act on. They are separate
    // so that a row can make them disagree.
    struct Case {
        const char* what;
        Session session;
        std::string userId;
    };
    // The last row has a valid id and key and still fails, because the UserID field names someone
    // else's account.
    const Case cases[] = {
        {"wrong key", Session{user.id, wrongKey}, user.id},
        {"no key", Session{user.id, ""}, user.id},
        {"key not a number", Session{user.id, user.key + "x"}, user.id},
        {"before sign-in", Session{"", "-1"}, ""},
        {"unknown account", Session{"999999", user.key}, "999999"},
        {"another user's key", Session{user.id, other.key}, user.id},
        {"acting on another account", user, other.id},
    };
    for (const Case& c : cases) {
        const server::Answer answer =
            game.Call("buyitem", {{"UserID", c.userId}, {"BuyItemIndex", std::to_string(gametest::kRibbon)}},
                      c.session);
        EXPECT_EQ(answer.command, "keyerror") << c.what;
    }
    // Nothing was bought by any of them.
    const auto f = GameFixture::Fields0(
        game.Call("login", {{"GoogleID", "dev-1"}, {"GoogleUserNickName", "n"}, {"UserNickName", "n"}},
                  Session{"", "-1"}));
    // Jewels and item slots equal those of a new account, so no refused call took the price or
    // handed over the ribbon.
    EXPECT_EQ(f[5], "500");
    EXPECT_EQ(f[6], "1,0,0,0,0,0,0,1,0,1");
}

TEST(Session, UnservedCommandsGetTheGenericError) {
    GameFixture game;
    const Session user = game.Login("dev-1");
    // Asking the server for its generic answer keeps the test from repeating the text, which may
    // then change freely.
    const server::Answer generic = server::GenericErrorAnswer();
    for (const char* select : {"nosuchcommand", ""}) {
        const server::Answer answer = game.Call(select, {{"UserID", user.id}}, user);
        EXPECT_EQ(answer.command, generic.command) << select;
        EXPECT_EQ(answer.payload, generic.payload) << select;
    }
}

// A hack ban stops signed-in requests and new logins alike, and it ends by the clock, without
// anybody lifting it.
TEST(Session, BannedUsersAreRefusedOnEveryRequest) {
    GameFixture game;
    const Session user = game.Login("dev-1");
    ASSERT_EQ(game.Call("reporthack", {{"Reason", "speed"}}, user).result, "1");
    ASSERT_EQ(game.Call("reporthack", {{"Reason", "speed"}}, user).result, "1");
    // The third report reaches the default threshold.
    EXPECT_EQ(game.Call("reporthack", {{"Reason", "speed"}}, user).command, "hackbantime");
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "hackbantime");
    const server::Answer login = game.Call("login", {{"GoogleID", "dev-1"}}, Session{"", "-1"});
    EXPECT_EQ(login.command, "hackbantime");
    // The ban runs out.
    game.m_Now += game.m_Economy.hackBanSeconds + 1;
    // The session from before the ban still works, so the login refused in between did not replace
    // its key.
    EXPECT_EQ(game.Call("getmaillist", {{"UserID", user.id}}, user).command, "getmaillist");
}

// Saved costumes come back in the order they were saved, with their index text unchanged, and do
// not include those of other accounts.
TEST(CharInfo, ListsTheSavedCostumesOldestFirst) {
    GameFixture game;
    const Session user = game.Login("dev-1");
    EXPECT_EQ(game.Call("getcharinfo", {{"UserID", user.id}}).payload, "");
    // Another account's costume first, so that costume ids and account ids differ.
    const Session other = game.Login("dev-other");
    ASSERT_EQ(game.Call("savecostume", {{"UserID", other.id}, {"CostumeIndex", "0"}}, other).result, "1");
    const server::Answer first =
        game.Call("savecostume", {{"UserID", user.id}, {"CostumeIndex", "0,-1,853"}}, user);
    const server::Answer second =
        game.Call("savecostume", {{"UserID", user.id}, {"CostumeIndex", "0,60"}}, user);
    ASSERT_EQ(first.result, "1");
    ASSERT_EQ(second.result, "1");
    const server::Answer answer = game.Call("getcharinfo", {{"UserID", user.id}}, user);
    const auto records = protocol::SplitRecords(answer.payload);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(protocol::SplitFields(records[0])[1], "0,-1,853");
    EXPECT_EQ(protocol::SplitFields(records[1])[1], "0,60");
    // The save answer's id (field 1) is the id the list carries, which delete takes.
    EXPECT_EQ(protocol::SplitFields(records[0])[0], GameFixture::Fields0(first)[1]);
    EXPECT_EQ(protocol::SplitFields(records[1])[0], GameFixture::Fields0(second)[1]);
    // Compared as numbers, because as text "10" would sort before "9".
    EXPECT_LT(std::stoll(std::string(protocol::SplitFields(records[0])[0])),
              std::stoll(std::string(protocol::SplitFields(records[1])[0])));
}

}  // namespace
