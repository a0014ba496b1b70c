// The free-jewel video: a refusal names the text that says why.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/commands/AdsCommands.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;

TEST(AdsReward, ARefusalNamesTheTextOfItsReason) {
    server::EconomySettings economy;
    economy.videoRewardJewels = 5;
    economy.videoRewardsPerDay = 2;
    economy.videoRewardIntervalSeconds = 20;
    GameFixture game(economy);
    game.Login("dev-1");
    struct Case {
        double wait;  // seconds after the call before
        const char* result;
        std::vector<std::string> record;
    };
    const std::string tooSoon = std::to_string(server::AdsCommands::kTooSoonText);
    const std::string dayFull = std::to_string(server::AdsCommands::kDailyLimitText);
    const Case cases[] = {
        {0, "1", {"5", "505"}},     {1, "0", {tooSoon}},   // within the interval
        {30, "1", {"5", "510"}},    {30, "0", {dayFull}},  // the day's two are used, the interval long past
        {1, "0", {dayFull}},  // both: the day's number is what the player can do nothing about
        {86400, "1", {"5", "515"}},
    };
    for (const Case& c : cases) {
        game.m_Now += c.wait;
        const server::Answer answer = game.Call("adsreward", {{"UserID", game.m_Last.id}});
        EXPECT_EQ(answer.result, c.result) << "after " << c.wait << " s";
        EXPECT_EQ(GameFixture::Fields0(answer), c.record) << "after " << c.wait << " s";
    }
}

}  // namespace
