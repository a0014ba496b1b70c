/*
 * Checks buying items, video rewards, saved costumes and contest entries through game requests.
 * Each test builds its own game, signs in, and then sends requests whose results depend on the
 * ones before, so the order of calls and table rows matters. Balances and locks are also read back
 * through a new login, which shows what the account holds and not just what the last answer said.
 * Time limits are tested by moving the game's clock.
 */
#include <gtest/gtest.h>

#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;

// Signs in again as dev-1 and reads the jewel balance from field 5, so it only suits tests that
// use that device.
std::string Jewels(GameFixture& game) {
    return GameFixture::Fields0(game.Call(
        "login", {{"GoogleID", "dev-1"}, {"GoogleUserNickName", "n"}, {"UserNickName", "n"}}, {"", "-1"}))[5];
}

TEST(BuyItem, EachBuyTypeAndReplays) {
    GameFixture game;
    game.Login("dev-1");
    struct Case {
        int item;
        const char* result;
        const char* jewelsAfter;  // field 1 on success, and when owned already
    };
    // The rows run in order on one account: 500 - 300 = 200, then 200 - 50 = 150. A repeated buy
    // gives "2" with the balance unchanged, and a null balance means that only the result is
    // checked.
    const Case cases[] = {
        {gametest::kDress, "1", "200"},      // 300 of 500 jewels
        {gametest::kDress, "2", "200"},      // owned: never charged again; the same record
        {gametest::kRibbon, "1", "150"},     // 50 more
        {gametest::kVideoItem, "1", "150"},  // unlocked free after a video
        {gametest::kVideoItem, "2", "150"},
        {gametest::kJobPrize, "0", nullptr},
        {gametest::kFirstCome, "0", nullptr},
        {gametest::kEventItem, "0", nullptr},
        {gametest::kFreeWear, "0", nullptr},
        {gametest::kBody, "0", nullptr},
        {999, "0", nullptr},
    };
    for (const Case& c : cases) {
        const server::Answer answer =
            game.Call("buyitem", {{"UserID", game.m_Last.id}, {"BuyItemIndex", std::to_string(c.item)}});
        EXPECT_EQ(answer.result, c.result) << c.item;
        if (c.jewelsAfter != nullptr) {
            EXPECT_EQ(GameFixture::Fields0(answer),
                      (std::vector<std::string>{std::to_string(c.item), c.jewelsAfter}));
        }
    }
    // The index must be a plain whole number: a decimal part or a leading space is enough to
    // refuse it.
    for (const char* bad : {"", "abc", "10.0", " 10"}) {
        EXPECT_EQ(game.Call("buyitem", {{"UserID", game.m_Last.id}, {"BuyItemIndex", bad}}).result, "0")
            << bad;
    }
    EXPECT_EQ(Jewels(game), "150");
}

TEST(BuyItem, NotEnoughJewelsChargesNothing) {
    server::EconomySettings economy;
    economy.startingJewels = 299;
    GameFixture game(economy);
    game.Login("dev-1");
    EXPECT_EQ(game.Call("buyitem", {{"UserID", game.m_Last.id}, {"BuyItemIndex", "10"}}).result, "0");
    const auto f = GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}));
    EXPECT_EQ(f[5], "299");
    EXPECT_EQ(f[6], "1,0,0,0,0,0,0,1,0,1");
}

TEST(AdsReward, PaysTheVideoAmountUpToTheDailyNumber) {
    server::EconomySettings economy;
    economy.startingJewels = 100;
    economy.videoRewardJewels = 5;
    economy.videoRewardsPerDay = 2;
    economy.videoRewardIntervalSeconds = 20;
    GameFixture game(economy);
    game.Login("dev-1");
    const server::Answer first = game.Call("adsreward", {{"UserID", game.m_Last.id}});
    ASSERT_EQ(first.result, "1");
    // The fields are the jewels paid and the new balance, 100 + 5 = 105.
    EXPECT_EQ(GameFixture::Fields0(first), (std::vector<std::string>{"5", "105"}));
    EXPECT_EQ(game.Call("adsreward", {{"UserID", game.m_Last.id}}).result, "0");  // replayed
    // 30 seconds is more than the 20-second interval, so the next reward is paid. The same step
    // before the third try leaves the daily number as the reason for that refusal.
    game.m_Now += 30;
    EXPECT_EQ(GameFixture::Fields0(game.Call("adsreward", {{"UserID", game.m_Last.id}}))[1], "110");
    game.m_Now += 30;
    EXPECT_EQ(game.Call("adsreward", {{"UserID", game.m_Last.id}}).result, "0");  // the day's two are used
    game.m_Now += 86400;
    EXPECT_EQ(game.Call("adsreward", {{"UserID", game.m_Last.id}}).result, "1");
}

TEST(SaveCostume, AcceptsOnlyWearableItems) {
    GameFixture game;
    game.Login("dev-1");
    // Item 11 has to be bought first, because an accepted row below wears it.
    ASSERT_EQ(game.Call("buyitem", {{"UserID", game.m_Last.id}, {"BuyItemIndex", "11"}}).result, "1");
    struct Case {
        std::string costume;
        const char* result;
    };
    std::string full = "0";
    // Builds 20 values, the longest costume accepted: the leading 0 and 19 more, with 853 at index
    // 17.
    for (int i = 1; i < 20; ++i) full += i == 17 ? ",853" : ",-1";
    const Case cases[] = {
        {full, "1"},    {"0,11,60,50,-1", "1"},  // bought, wearable without owning, owned from start
        {"0,10", "0"},                           // not bought
        {"0,20", "0"},                           // a job's reward not yet earned
        {"0,40", "0"},                           // video item not unlocked
        {"0,999", "0"},                          // no such item
        {"", "0"},      {"0,,1", "0"},          {"0;1", "0"}, {full + ",-1", "0"},  // 21 values
    };
    for (const Case& c : cases) {
        const server::Answer answer =
            game.Call("savecostume", {{"UserID", game.m_Last.id}, {"CostumeIndex", c.costume}});
        EXPECT_EQ(answer.result, c.result) << c.costume;
        // Compared as a string, since == on two char pointers would compare addresses.
        if (std::string(c.result) == "1") {
            const auto f = GameFixture::Fields0(answer);
            ASSERT_EQ(f.size(), 3u);
            EXPECT_EQ(f[2], c.costume);
            EXPECT_GT(std::stoll(f[1]), 0);
        }
    }
}

TEST(SaveCostume, SixtyAtMostAndDeleteOnlyOwn) {
    GameFixture game;
    // This session is kept because later logins use another device; requests for this account must
    // pass it explicitly.
    const gametest::Session other = game.Login("dev-other");
    const server::Answer foreign =
        game.Call("savecostume", {{"UserID", other.id}, {"CostumeIndex", "0"}}, other);
    const std::string foreignId = GameFixture::Fields0(foreign)[1];
    game.Login("dev-1");
    std::string lastId;
    // The same costume is saved 60 times, so duplicates count separately towards the limit.
    for (int i = 0; i < 60; ++i) {
        const server::Answer answer =
            game.Call("savecostume", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0"}});
        ASSERT_EQ(answer.result, "1") << i;
        lastId = GameFixture::Fields0(answer)[1];
    }
    EXPECT_EQ(game.Call("savecostume", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0"}}).result, "0");
    EXPECT_EQ(
        game.Call("deletecostume", {{"UserID", game.m_Last.id}, {"DeleteCostumeIndex", foreignId}}).result,
        "0");
    const server::Answer deleted =
        game.Call("deletecostume", {{"UserID", game.m_Last.id}, {"DeleteCostumeIndex", lastId}});
    ASSERT_EQ(deleted.result, "1");
    EXPECT_EQ(GameFixture::Fields0(deleted)[1], lastId);
    // A costume that is already deleted is refused like an unknown one.
    EXPECT_EQ(game.Call("deletecostume", {{"UserID", game.m_Last.id}, {"DeleteCostumeIndex", lastId}}).result,
              "0");
    // The one successful delete brought the count from 60 to 59, so exactly one more save fits.
    EXPECT_EQ(game.Call("savecostume", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0"}}).result, "1");
    // The other user's costume is still there.
    EXPECT_EQ(protocol::SplitRecords(game.Call("getcharinfo", {{"UserID", other.id}}, other).payload).size(),
              1u);
}

TEST(UploadContest, TheEntryLockRefusesWithTwo) {
    server::EconomySettings economy;
    economy.contestEntryLockSeconds = 3600;
    GameFixture game(economy);
    game.Login("dev-1", "Anna");
    const server::Answer entered =
        game.Call("uploadcontest",
                  {{"UserID", game.m_Last.id}, {"UserNickName", "Other"}, {"CostumeIndex", "0,-1,853"}});
    ASSERT_EQ(entered.result, "1");
    // Field 2 is the end of the lock in whole seconds: 1700000000 + 3600.
    EXPECT_EQ(GameFixture::Fields0(entered)[2], "1700003600");
    game.m_Now += 3599;
    // One second before the end the lock still holds, and the answer is "2" rather than the "0" of
    // a refused costume.
    EXPECT_EQ(game.Call("uploadcontest", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0"}}).result, "2");
    game.m_Now += 1;  // the lock ends exactly now
    // The lock is over, so this "0" comes from the costume. The refusal must not start a new lock,
    // or the valid entry right after it would fail.
    EXPECT_EQ(game.Call("uploadcontest", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0,10"}}).result, "0");
    EXPECT_EQ(game.Call("uploadcontest", {{"UserID", game.m_Last.id}, {"CostumeIndex", "0"}}).result, "1");
    // The login answer carries the new lock.
    EXPECT_EQ(GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}))[15],
              "1700007200");
}

}  // namespace
