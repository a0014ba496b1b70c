/*
 * Checks mails, the jewel cap, nicknames, friend codes and birth dates by calling the server's
 * commands in-process through GameFixture. Mails are sent with the operator's command or straight
 * through the store, then listed to learn their ids, which the claim and read commands take as a
 * comma-separated list. Signing in again replaces an account's key, so tests with two players name
 * the session they mean. Where a table of cases runs on one account, later cases see what earlier
 * ones stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "server/admin/Admin.h"
#include "server/rules/GameRules.h"
#include "server/store/OpenStore.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;
using gametest::Session;

// Splits a payload into records and their fields. The splitters give views into the payload and
// most callers pass a temporary answer, so the fields are copied before it goes away.
std::vector<std::vector<std::string>> Records(const server::Answer& answer) {
    std::vector<std::vector<std::string>> records;
    for (std::string_view record : protocol::SplitRecords(answer.payload)) {
        std::vector<std::string> fields;
        for (std::string_view field : protocol::SplitFields(record)) fields.emplace_back(field);
        records.push_back(fields);
    }
    return records;
}

// Sends through the operator's command with the game's own settings, so the mail lands in the
// store the game reads. The last two words are joined into the sender's name, "Contest winner". A
// failure here ends only this helper, not the calling test.
void SendMail(GameFixture& game, const std::string& user, const std::string& kind, const std::string& value) {
    std::ostringstream out, err;
    ASSERT_EQ(server::RunAdmin(game.Settings(), {"mail", user, kind, value, "Contest", "winner"}, out, err),
              0)
        << err.str();
}

TEST(Mail, ListAndCollectEachRewardOnce) {
    GameFixture game;
    const Session user = game.Login("dev-1", "Anna");
    SendMail(game, user.id, "Mail", "999");
    SendMail(game, user.id, "ContestReward", "70");
    const auto mails = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    // Fatal, since the mails are then read by position: the welcome mail first, then the two in
    // the order they were sent.
    ASSERT_EQ(mails.size(), 3u);
    // The welcome mail: from, to, send time, kind, temp value, value, id, message.
    ASSERT_EQ(mails[0].size(), 8u);
    EXPECT_EQ(mails[0][1], "Anna");
    // The fixture's clock stands at 22:13 UTC on the day before, and Korea is nine hours ahead.
    EXPECT_EQ(mails[0][2], "2023-11-15 07:13") << "Korean wall-clock time, as the game shows dates";
    EXPECT_EQ(mails[0][5], "100");
    EXPECT_EQ(mails[1][3], "Mail");
    EXPECT_EQ(mails[2][0], "Contest winner");
    const std::string welcome = mails[0][6], plain = mails[1][6], contest = mails[2][6];

    // Mixes real ids with a word, an empty entry, a negative number and an id that does not exist.
    // The bad entries are skipped and do not spoil the claim.
    const std::string all = welcome + "," + plain + ",x,," + contest + ",-4,99999";
    const auto claim =
        Records(game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", all}}));
    ASSERT_EQ(claim.size(), 1u);
    // The plain letter's value of 999 is not paid, because its kind carries no reward.
    EXPECT_EQ(claim[0][1], "670");  // 500 + 100 + 70
    EXPECT_EQ(claim[0][2], welcome + "," + contest);
    // Replayed (its answer lost on the way): nothing more is paid, and the answer names the
    // same mails with the total as it stands, so the retrying client ends where one claim would.
    const auto again =
        Records(game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", all}}));
    EXPECT_EQ(again[0][0], "0");
    EXPECT_EQ(again[0][1], "670");
    EXPECT_EQ(again[0][2], welcome + "," + contest);
    const auto left = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    // The claim took the two mails that paid. The plain letter was asked for too, but it stays.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][6], plain);
}

// Ids travel in the request, so a player can send the id of a mail that is not theirs. The claim
// has to look at the owner as well as the id.
TEST(Mail, AnotherUsersMailCannotBeCollected) {
    GameFixture game;
    const Session other = game.Login("dev-other");
    // The session is passed explicitly, here and in the last check, because the mailbox has to be
    // read as its owner while the other player signs in between.
    const std::string theirs = Records(game.Call("getmaillist", {{"UserID", other.id}}, other))[0][6];
    const Session user = game.Login("dev-1");
    const auto claim =
        Records(game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", theirs}}));
    // The foreign id is skipped like an unknown one: the answer shows the unchanged total and no
    // mail.
    EXPECT_EQ(claim[0][1], "500");
    EXPECT_EQ(claim[0][2], "");
    EXPECT_EQ(Records(game.Call("getmaillist", {{"UserID", other.id}}, other)).size(), 1u);
}

// Claims a gift of a real item together with one of an item the tables do not have, then repeats
// the same claim.
TEST(Mail, AnItemGiftGrantsItsItemOnceAndEveryClaimAnswerCarriesIt) {
    GameFixture game;
    const Session user = game.Login("dev-1", "Anna");
    SendMail(game, user.id, "Item", std::to_string(gametest::kDress));
    // The operator cannot send an item the tables lack, but one sent before the tables
    // changed may still be waiting.
    std::string error;
    // A second handle on the game's own database. It puts the mail in directly, past the check
    // that the operator's command makes.
    auto store = server::OpenStore(game.Settings().database, &error);
    ASSERT_NE(store, nullptr) << error;
    server::MailInput lost;
    lost.kind = server::kItemMailKind;
    lost.value = 777;  // no such item
    lost.from = "Stylist";
    lost.to = "Anna";
    long long lostId = 0;
    ASSERT_EQ(store->SendMail(std::stoll(user.id), lost, &lostId), server::StoreStatus::Ok);
    const auto mails = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[1][3], "Item");
    EXPECT_EQ(mails[1][5], std::to_string(gametest::kDress));
    const std::string gift = mails[1][6], unknown = mails[2][6];
    // Makes sure the third mail is the one stored directly, so the claims below test the right id.
    EXPECT_EQ(unknown, std::to_string(lostId));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "claimed" : "claimed again");
        const auto claim = Records(game.Call(
            "getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", gift + "," + unknown}}));
        ASSERT_EQ(claim.size(), 1u);
        // The first field drops to "0" on the repeat because nothing new was collected. The total,
        // the mail and the item are the same both times, so a client that missed the first answer
        // still learns of the gift.
        EXPECT_EQ(claim[0], (std::vector<std::string>{round == 0 ? "1" : "0", "500", gift,
                                                      std::to_string(gametest::kDress)}))
            << "no jewels for a gift; an item the tables lack is neither granted nor collected";
    }
    // Owned now: buying it is refused as already owned, and nothing was charged.
    EXPECT_EQ(game.Call("buyitem", {{"UserID", user.id}, {"BuyItemIndex", std::to_string(gametest::kDress)}})
                  .result,
              "2");
    std::vector<int> owned;
    ASSERT_EQ(store->GetOwnedItems(std::stoll(user.id), &owned), server::StoreStatus::Ok);
    // Looks in the store itself, since the claim's answer might leave out an item that was granted
    // all the same.
    EXPECT_THAT(owned, testing::Not(testing::Contains(777)));
    const auto left = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    ASSERT_EQ(left.size(), 2u) << "the welcome mail and the unknown item's are left";
    EXPECT_EQ(left[1][6], unknown);
}

// Reading removes plain letters from the list. Mails with a reward must stay, or reading one would
// lose its jewels.
TEST(Mail, ReadingPutsPlainLettersAwayAndNothingElse) {
    GameFixture game;
    const Session other = game.Login("dev-other");
    SendMail(game, other.id, "Mail", "0");
    // Index 1, because the welcome mail comes first.
    const std::string theirs = Records(game.Call("getmaillist", {{"UserID", other.id}}, other))[1][6];
    const Session user = game.Login("dev-1", "Anna");
    SendMail(game, user.id, "Mail", "0");
    SendMail(game, user.id, "Mail", "0");
    const auto mails = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    ASSERT_EQ(mails.size(), 3u);
    const std::string welcome = mails[0][6], first = mails[1][6], second = mails[2][6];

    struct Case {
        std::string asked;
        std::vector<std::string> answer;  // count, the letters read
        std::size_t left;                 // mails the user's list still shows
    };
    // The cases run on one mailbox of three. The first leaves the welcome mail and the second
    // letter, the next leaves the welcome mail, and the empty list changes nothing.
    const Case cases[] = {
        {first + ",x,," + welcome + "," + theirs, {"1", first}, 2},  // a reward and another's letter stay
        {first + "," + second, {"2", first + "," + second}, 1},      // read again: named again
        {"", {"0", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const server::Answer read =
            game.Call("readmail", {{"UserID", user.id}, {"MailUniqueIndexArray", c.asked}});
        ASSERT_EQ(read.result, "1");
        // A letter read before is counted and named again, so a retry gets a full answer.
        EXPECT_EQ(GameFixture::Fields0(read), c.answer);
        EXPECT_EQ(Records(game.Call("getmaillist", {{"UserID", user.id}})).size(), c.left);
    }
    EXPECT_EQ(Records(game.Call("getmaillist", {{"UserID", other.id}}, other)).size(), 2u);
    // An empty list is a valid request that reads nothing and gets "1". A request without the
    // field is refused.
    EXPECT_EQ(game.Call("readmail", {{"UserID", user.id}}).result, "0") << "no list at all";
    // A letter read is not collected: claiming it pays and lists nothing.
    EXPECT_EQ(
        Records(game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", first}}))[0][2],
        "");
}

TEST(JewelLimit, ARewardPastTheCapStaysUnclaimedAndTheAnswerSaysSo) {
    server::EconomySettings economy;
    // Chosen to lie between the two claims: 500 + 100 = 600 fits, while another 70 would make 670.
    economy.maxJewels = 650;
    GameFixture game(economy);
    const Session user = game.Login("dev-1", "Anna");  // 500 jewels and a welcome mail of 100
    SendMail(game, user.id, "ContestReward", "70");
    const auto mails = Records(game.Call("getmaillist", {{"UserID", user.id}}));
    ASSERT_EQ(mails.size(), 2u);
    const std::string welcome = mails[0][6], contest = mails[1][6];
    // The welcome mail fits; the contest mail would pass 650 and stays.
    const auto claim = Records(game.Call(
        "getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", welcome + "," + contest}}));
    ASSERT_EQ(claim.size(), 1u);
    EXPECT_EQ(claim[0][1], "600");
    // The claim is settled mail by mail, so one that does not fit does not hold back one that
    // does.
    EXPECT_EQ(claim[0][2], welcome);
    // Asked for alone, the mail leaves nothing to pay, and the answer becomes the error text
    // instead of a claim that lists no mails.
    const server::Answer refused =
        game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", contest}});
    EXPECT_EQ(refused.command, "error");
    EXPECT_EQ(refused.payload, server::GameRules::kJewelLimitFallback);  // the fixture has no text table
    ASSERT_EQ(Records(game.Call("getmaillist", {{"UserID", user.id}})).size(), 1u);

    // A video of 30 fits once; the next would pass the cap and pays nothing.
    EXPECT_EQ(GameFixture::Fields0(game.Call("adsreward", {{"UserID", user.id}}))[1], "630");
    game.m_Now += 60;
    // 630 + 30 = 660 would pass 650.
    EXPECT_EQ(game.Call("adsreward", {{"UserID", user.id}}).command, "error");
    // A claim with an empty list pays nothing but still reports the total, which shows that the
    // refused video left it alone.
    EXPECT_EQ(
        Records(game.Call("getmailboxreward", {{"UserID", user.id}, {"MailUniqueIndexArray", ""}}))[0][1],
        "630");
}

TEST(NickName, TheServerHasTheLastWord) {
    GameFixture game;
    const Session user = game.Login("dev-1");
    struct Case {
        std::string name;
        const char* result;
    };
    // The limit counts characters and not bytes: twelve Hangul syllables take 36 bytes in UTF-8
    // and still fit. A space is allowed inside a name but not at its ends, and the separators of
    // the answer format, & and `, are refused.
    const Case cases[] = {
        {"Anna", "1"},
        {"안나", "1"},
        {"   ", "0"},    // blank throughout
        {" Anna", "0"},  // blank ends: one player posing as another
        {"Anna ", "0"},
        {"An na", "1"},
        {"\xE3\x80\x80", "0"},      // an ideographic space alone
        {"\xE3\x85\xA4", "0"},      // a Hangul filler alone
        {"Anna\xE2\x80\xAE", "0"},  // right-to-left override
        {"An\xE2\x80\x8Bna", "0"},  // zero-width space
        {"\xEF\xBB\xBF"
         "Anna",
         "0"},                              // byte order mark
        {"An\xCD\xB8na", "0"},              // U+0378, unassigned
        {"\xEE\x80\x80", "0"},              // private use
        {"Caf\xC3\xA9", "1"},               // an accented letter is fine
        {"MyBadWord", "0"},                 // the word filter ignores the case of Latin letters
        {"twelve chars", "1"},              // 12
        {"thirteen char", "0"},             // 13
        {"가나다라마바사아자차카타", "1"},  // 12 Hangul syllables
        {"", "0"},
        {"a&b", "0"},
        {"a`b", "0"},
        {"a\nb", "0"},
        {"a\x01", "0"},
        {"mybadword", "0"},
        {"바보", "0"},
        {"\xC3\x28", "0"},  // not UTF-8
    };
    for (const Case& c : cases) {
        const server::Answer answer =
            game.Call("changenickname", {{"UserID", user.id}, {"NickName", c.name}});
        EXPECT_EQ(answer.result, c.result) << c.name;
        // Turned into a std::string because comparing two char pointers would compare addresses.
        if (std::string(c.result) == "1") {
            // An accepted name comes back byte for byte, without being trimmed or changed.
            EXPECT_EQ(GameFixture::Fields0(answer)[1], c.name);
        }
    }
    // The last accepted name is still there, so none of the refused ones after it was stored.
    EXPECT_EQ(GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}))[0],
              "가나다라마바사아자차카타");
}

TEST(FriendCode, CodesAndTheTwoMails) {
    server::EconomySettings economy;
    // With the welcome mail off, the mailboxes hold just the mails that the friend code causes,
    // and the counts below can be exact.
    economy.welcomeMailJewels = 0;  // no welcome mail to get in the way
    GameFixture game(economy);
    const Session friendSession = game.Login("dev-friend", "Bora");
    // The session from Login has no friend code, so a second sign-in reads it from the answer.
    // This also makes the key in friendSession out of date.
    const std::string friendCode =
        GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-friend"}}, {"", "-1"}))[2];
    // Signs in by hand because both the session and the friend code are needed from one answer.
    const auto login = GameFixture::Fields0(
        game.Call("login", {{"GoogleID", "dev-1"}, {"GoogleUserNickName", "Anna"}, {"UserNickName", "Anna"}},
                  {"", "-1"}));
    const Session user{login[1], login[4]};
    const std::string ownCode = login[2];
    struct Case {
        std::string code;
        const char* result;
    };
    // The order matters. Spaces around a code are ignored, so the fifth case uses the friend's
    // code and the next one gets "5". The player's own code still gets "3" after that, so it is
    // recognised before the check for an earlier use.
    const Case cases[] = {
        {ownCode, "3"},    {"12", "6"},   {"abc", "6"}, {"", "6"}, {" " + friendCode + " ", "1"},
        {friendCode, "5"}, {ownCode, "3"}};
    for (const Case& c : cases) {
        // The session is named because the sign-ins by hand belong to two different accounts.
        EXPECT_EQ(game.Call("recomfriend", {{"UserID", user.id}, {"RecomCode", c.code}}, user).result,
                  c.result)
            << c.code;
    }
    const auto mine = Records(game.Call("getmaillist", {{"UserID", user.id}}, user));
    // One mail, although seven codes were tried: refused codes send nothing.
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0][3], "RecomFriend");
    EXPECT_EQ(mine[0][0], "Bora");
    EXPECT_EQ(mine[0][5], std::to_string(economy.friendCodeEnterJewels));
    // Signs the friend in once more for a current key, as the one in friendSession was replaced
    // above.
    const auto theirs = Records(
        game.Call("getmaillist", {{"UserID", friendSession.id}},
                  {friendSession.id,
                   GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-friend"}}, {"", "-1"}))[4]}));
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0][3], "RecomReward");
    // Each mail names the other player as its sender: Bora's name is on Anna's mail and Anna's on
    // Bora's.
    EXPECT_EQ(theirs[0][0], "Anna");
}

TEST(InputBirth, YearAndMonthInRange) {
    GameFixture game;  // the fixture's clock is in 2023
    const Session user = game.Login("dev-1");
    struct Case {
        const char* year;
        const char* month;
        const char* result;
    };
    // Years run from 1900 to the current year of the fixture's clock, both included. The month is
    // checked only for 1 to 12, so December 2023 passes while the clock is still in November.
    const Case cases[] = {{"1980", "5", "1"}, {"1900", "1", "1"}, {"2023", "12", "1"}, {"1899", "5", "0"},
                          {"2024", "1", "0"}, {"1980", "0", "0"}, {"1980", "13", "0"}, {"~1980", "5", "0"},
                          {"", "5", "0"},     {"1980", "", "0"}};
    for (const Case& c : cases) {
        const server::Answer answer =
            game.Call("inputbirth", {{"UserID", user.id}, {"BirthYear", c.year}, {"BirthMonth", c.month}});
        EXPECT_EQ(answer.result, c.result) << c.year << "/" << c.month;
        if (std::string(c.result) == "1") {
            // The answer repeats the stored year and month after the user id.
            EXPECT_EQ(GameFixture::Fields0(answer), (std::vector<std::string>{user.id, c.year, c.month}));
        }
    }
    const auto f = GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}));
    // 2023 and 12 come from the last accepted case. The refused ones after it changed neither
    // field.
    EXPECT_EQ(f[17], "2023");
    EXPECT_EQ(f[18], "12");
}

}  // namespace
