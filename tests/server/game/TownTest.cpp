#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "server/commands/TownCommands.h"
#include "server/presence/TownPresence.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;
using gametest::Session;

std::vector<std::vector<std::string>> Records(const server::Answer& answer) {
    std::vector<std::vector<std::string>> records;
    for (std::string_view record : protocol::SplitRecords(answer.payload)) {
        std::vector<std::string> fields;
        for (std::string_view field : protocol::SplitFields(record)) fields.emplace_back(field);
        records.push_back(fields);
    }
    return records;
}

struct Player {
    Session session;
    std::string code;  // the recommendation code the sign-in gave
};

class TownTest : public ::testing::Test {
  protected:
    // The presence lives for the whole process: every test starts from an empty town.
    void SetUp() override { server::TownPresence::Shared().Clear(); }
    void TearDown() override { server::TownPresence::Shared().Clear(); }

    Player Join(const std::string& device, const std::string& name) {
        const server::Answer login = game.Call(
            "login", {{"GoogleID", device}, {"GoogleUserNickName", name}, {"UserNickName", name}}, Session{});
        const auto fields = GameFixture::Fields0(login);
        EXPECT_GE(fields.size(), 5u);
        if (fields.size() < 5) return {};
        return Player{Session{fields[1], fields[4]}, fields[2]};
    }

    server::Answer Report(const Player& player, gametest::Fields overrides = {}) {
        gametest::Fields fields{{"UserID", player.session.id},
                                {"id", player.code},
                                {"LastChatMessage", ""},
                                {"PosX", "120.5"},
                                {"PosY", "-200"},
                                {"CostumeIndex", "0,-1,-1,10"},
                                {"StageType", "0"}};
        for (const auto& [key, value] : overrides) {
            for (auto& field : fields)
                if (field.first == key) field.second = value;
        }
        return game.Call("reportmypos", fields, player.session);
    }

    GameFixture game;
};

TEST_F(TownTest, EveryoneInTheTownIsListedWithTheServerClock) {
    const Player anna = Join("dev-a", "Anna");
    const Player bora = Join("dev-b", "Bora");
    ASSERT_EQ(Report(anna).result, "1");
    const server::Answer answer = Report(bora, {{"PosX", "3490"}, {"PosY", "25.5"}, {"StageType", "2"}});
    ASSERT_EQ(answer.command, "reportmypos");
    ASSERT_EQ(answer.result, "1");
    const auto records = Records(answer);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{anna.code, "Anna", "120.5", "-200", "0,-1,-1,10", "", "0",
                                                    "1700000000.25"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{bora.code, "Bora", "3490", "25.5", "0,-1,-1,10", "", "2",
                                                    "1700000000.25"}));
}

TEST_F(TownTest, TheAccountNamesThePlayerNotTheRequest) {
    const Player anna = Join("dev-a", "Anna");
    Player forged = anna;
    forged.code = "424242";
    const auto records = Records(Report(forged));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], anna.code);
}

TEST_F(TownTest, ALaterReportReplacesThePlayersEntry) {
    const Player anna = Join("dev-a", "Anna");
    Report(anna);
    const auto records = Records(Report(anna, {{"PosX", "-50"}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][2], "-50");
}

TEST_F(TownTest, APlayerWhoStopsReportingLeavesTheTown) {
    const Player anna = Join("dev-a", "Anna");
    const Player bora = Join("dev-b", "Bora");
    Report(anna);
    game.m_Now += server::TownPresence::kExpireSeconds;  // still within the limit
    EXPECT_EQ(Records(Report(bora)).size(), 2u);
    game.m_Now += 1.0;  // Anna's last report is now too old; Bora's is not
    const auto records = Records(Report(bora));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], "Bora");
}

TEST_F(TownTest, PositionsOutsideTheTownArePulledInside) {
    const Player anna = Join("dev-a", "Anna");
    const auto records = Records(Report(anna, {{"PosX", "99999"}, {"PosY", "-1000"}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][2], "3500");
    EXPECT_EQ(records[0][3], "-349");
}

TEST_F(TownTest, BadReportsAreRefusedAndStoreNothing) {
    const Player anna = Join("dev-a", "Anna");
    const gametest::Fields cases[] = {
        {{"LastChatMessage", "hi&there"}},
        {{"LastChatMessage", "hi`there"}},
        {{"LastChatMessage", "two\nlines"}},
        {{"LastChatMessage", "two\rlines"}},
        {{"LastChatMessage", std::string(server::TownCommands::kMaxChatBytes + 1, 'a')}},
        {{"PosX", "abc"}},
        {{"PosX", "nan"}},
        {{"PosY", "inf"}},
        {{"PosY", ""}},
        {{"StageType", "x"}},
        {{"CostumeIndex", "0,x"}},
        {{"CostumeIndex", ""}},
        {{"CostumeIndex", "0,77777"}},  // no such item
    };
    for (const gametest::Fields& bad : cases) {
        const server::Answer answer = Report(anna, bad);
        EXPECT_EQ(answer.result, "0") << bad[0].first << "=" << bad[0].second;
        EXPECT_EQ(answer.payload, "");
    }
    EXPECT_EQ(server::TownPresence::Shared().Count(), 0u);
    // A plain chat line is kept and listed.
    const auto records = Records(Report(anna, {{"LastChatMessage", "hello"}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][5], "hello");
}

TEST_F(TownTest, AWrongSessionKeyIsRefused) {
    Player anna = Join("dev-a", "Anna");
    anna.session.key = "12345";
    EXPECT_EQ(Report(anna).command, "keyerror");
    EXPECT_EQ(server::TownPresence::Shared().Count(), 0u);
}

TEST(TownPresence, ThreadsReportingAtOnceKeepOneEntryEach) {
    server::TownPresence presence;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&presence, t] {
            for (int i = 0; i < 200; ++i) {
                server::TownEntry entry;
                entry.userId = t + 1;
                entry.x = static_cast<float>(i);
                presence.Report(entry, 100.0 + i * 0.01);
                presence.List(100.0 + i * 0.01);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::vector<server::TownEntry> everyone = presence.List(103.0);
    ASSERT_EQ(everyone.size(), 8u);
    for (const server::TownEntry& entry : everyone) EXPECT_EQ(entry.x, 199.0f);
}

}  // namespace
