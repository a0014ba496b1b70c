/*
 * Checks town position reports, both as requests from signed-in players and directly on a presence
 * object. The request tests sign players in with Join, send a report and read the records of the
 * answer, where the reporter comes first and the others follow by distance. They share one
 * process-wide presence and a clock they move by hand. The direct tests create their own presence
 * and pass times as arguments, to compare the search with a full sort and to report from several
 * threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/commands/TownCommands.h"
#include "server/presence/TownPresence.h"
#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;
using gametest::Session;

// The fields are copied into strings because the split pieces are views, and callers often pass a
// temporary answer, as in Records(Report(anna)), that is gone when the statement ends.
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
    explicit TownTest(server::EconomySettings economy = {}) : game(economy) {}

    // The presence lives for the whole process: every test starts from an empty town.
    void SetUp() override { server::TownPresence::Shared().Clear(); }
    void TearDown() override { server::TownPresence::Shared().Clear(); }

    // Takes the user id, the code and the session key from fields 1, 2 and 4 of the login answer.
    // A short answer marks the test as failed and gives an empty player, since ASSERT macros can't
    // be used in a function that returns a value.
    Player Join(const std::string& device, const std::string& name) {
        const server::Answer login = game.Call(
            "login", {{"GoogleID", device}, {"GoogleUserNickName", name}, {"UserNickName", name}}, Session{});
        const auto fields = GameFixture::Fields0(login);
        EXPECT_GE(fields.size(), 5u);
        if (fields.size() < 5) return {};
        return Player{Session{fields[1], fields[4]}, fields[2]};
    }

    // Sends a complete, valid report in which a test can change single values. An override only
    // replaces a key already in the list; an unknown or misspelt key is dropped silently and the
    // default is sent.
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
    // The reporter's own record comes first, then the others.
    const auto records = Records(answer);
    ASSERT_EQ(records.size(), 2u);
    // In order: code, nickname, x, y, costume, chat line, stage type and report time. Both records
    // show the same time because the clock doesn't move between the reports.
    EXPECT_EQ(records[0], (std::vector<std::string>{bora.code, "Bora", "3490", "25.5", "0,-1,-1,10", "", "2",
                                                    "1700000000.25"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{anna.code, "Anna", "120.5", "-200", "0,-1,-1,10", "", "0",
                                                    "1700000000.25"}));
}

TEST_F(TownTest, TheAccountNamesThePlayerNotTheRequest) {
    const Player anna = Join("dev-a", "Anna");
    Player forged = anna;
    // The user id and session key stay Anna's, so only the code in the request is wrong.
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
    // This also renews Bora's own entry. One second later hers is 1 second old, while Anna's is
    // kExpireSeconds + 1.
    EXPECT_EQ(Records(Report(bora)).size(), 2u);
    game.m_Now += 1.0;  // Anna's last report is now too old; Bora's is not
    const auto records = Records(Report(bora));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1], "Bora");
}

TEST_F(TownTest, PositionsOutsideTheTownArePulledInside) {
    const Player anna = Join("dev-a", "Anna");
    // Finite numbers out of range are clamped and the report still counts, whereas the next test
    // has nan and inf refused.
    const auto records = Records(Report(anna, {{"PosX", "99999"}, {"PosY", "-1000"}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][2], "3500");
    EXPECT_EQ(records[0][3], "-349");
}

TEST_F(TownTest, BadReportsAreRefusedAndStoreNothing) {
    const Player anna = Join("dev-a", "Anna");
    // Each case changes one field of an otherwise valid report, so a refusal points to that value.
    // The long chat line is one byte over the limit.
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
    // The clock hasn't moved since the loop, so an entry stored by a refused report couldn't have
    // expired and would be counted here.
    EXPECT_EQ(server::TownPresence::Shared().Count(game.m_Now), 0u);
    // A plain chat line is kept and listed.
    const auto records = Records(Report(anna, {{"LastChatMessage", "hello"}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][5], "hello");
}

TEST_F(TownTest, AWrongSessionKeyIsRefused) {
    Player anna = Join("dev-a", "Anna");
    anna.session.key = "12345";
    EXPECT_EQ(Report(anna).command, "keyerror");
    EXPECT_EQ(server::TownPresence::Shared().Count(game.m_Now), 0u);
}

// A town that lists two others.
class SmallTownTest : public TownTest {
  protected:
    SmallTownTest() : TownTest(Economy()) {}
    // Static because it runs to make the base class argument, before this object's base is
    // constructed.
    static server::EconomySettings Economy() {
        server::EconomySettings economy;
        economy.townMaxPlayers = 2;
        return economy;
    }
};

TEST_F(SmallTownTest, TheAnswerListsTheNearestOthersUpToTheSetting) {
    const Player me = Join("dev-me", "Me");
    const struct {
        const char* device;
        const char* name;
        const char* x;
    } others[] = {{"dev-1", "Far", "3000"},
                  {"dev-2", "Near", "150"},
                  {"dev-3", "Next", "-100"},
                  {"dev-4", "Mid", "900"}};
    // All share the default y, so from x 100 Near is 50 away, Next 200, Mid 800 and Far 2900. The
    // limit of 2 doesn't count the reporter, which gives three records.
    for (const auto& other : others) Report(Join(other.device, other.name), {{"PosX", other.x}});
    const auto records = Records(Report(me, {{"PosX", "100"}}));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0][1], "Me");
    EXPECT_EQ(records[1][1], "Near");
    EXPECT_EQ(records[2][1], "Next");
}

// The nearest search against a plain sort of everyone, over a crowded town
// with players on the same spot and on the same x.
TEST(TownPresence, NearestOthersMatchASortOfEveryone) {
    server::TownPresence presence;
    // A fixed seed gives the same town on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> xs(-1300.0f, 3500.0f);
    std::uniform_real_distribution<float> ys(-349.0f, 30.0f);
    std::vector<server::TownEntry> town;
    for (int id = 1; id <= 600; ++id) {
        server::TownEntry entry;
        entry.userId = id;
        // A column of players at x 100, and a few beyond the ends of the street.
        entry.x = id % 50 == 0 ? 100.0f : id % 77 == 0 ? (id % 2 ? 9000.0f : -7000.0f) : xs(random);
        // Ids divisible by 100 are also divisible by 50, so 100, 200 and so on up to 600 stand on
        // exactly the same spot.
        entry.y = id % 100 == 0 ? -100.0f : ys(random);
        town.push_back(entry);
        presence.Report(entry, 10.0, 0);
    }
    // There are 599 other players, so the last two limits test a list that just fits and one that
    // can't be filled.
    for (const std::size_t limit : {std::size_t{1}, std::size_t{30}, std::size_t{599}, std::size_t{2000}}) {
        // These are ids 1, 100, 50, 154 and 231: a random place, the shared spot, the column, and
        // beyond the left and right ends.
        for (const server::TownEntry& from : {town[0], town[99], town[49], town[153], town[230]}) {
            std::vector<const server::TownEntry*> expected;
            for (const server::TownEntry& other : town)
                if (other.userId != from.userId) expected.push_back(&other);
            auto distance = [&](const server::TownEntry* e) {
                const double dx = e->x - from.x;
                const double dy = e->y - from.y;
                return dx * dx + dy * dy;
            };
            // Arrival order is id order here.
            std::stable_sort(expected.begin(), expected.end(),
                             [&](auto* a, auto* b) { return distance(a) < distance(b); });
            expected.resize(std::min(limit, expected.size()));
            const server::TownView view = presence.Report(from, 10.0, limit);
            EXPECT_EQ(view.self.userId, from.userId);
            std::vector<long long> got;
            for (const server::TownEntry& e : view.nearest) got.push_back(e.userId);
            std::vector<long long> want;
            for (const server::TownEntry* e : expected) want.push_back(e->userId);
            EXPECT_EQ(got, want) << "from " << from.userId << ", limit " << limit;
        }
    }
    // Players who stopped reporting drop out of the search too.
    server::TownEntry late = town[0];
    // The others last reported at 10.0 and are now one second past the limit, so only the player
    // reporting here remains.
    const server::TownView alone =
        presence.Report(late, 10.0 + server::TownPresence::kExpireSeconds + 1.0, 30);
    EXPECT_TRUE(alone.nearest.empty());
    EXPECT_EQ(presence.Count(10.0 + server::TownPresence::kExpireSeconds + 1.0), 1u);
}

TEST(TownPresence, ThreadsReportingAtOnceKeepOneEntryEach) {
    server::TownPresence presence;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop goes on changing it. Each thread
        // writes only its own user, but all share the presence, and their times can arrive out of
        // order.
        threads.emplace_back([&presence, t] {
            for (int i = 0; i < 200; ++i) {
                server::TownEntry entry;
                entry.userId = t + 1;
                entry.x = static_cast<float>(i);
                presence.Report(entry, 100.0 + i * 0.01, 30);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Id 99 is outside the threads' ids 1 to 8. Their last reports were at 100.0 + 199 * 0.01 =
    // 101.99 with x 199, so they are about a second old when the probe looks.
    server::TownEntry probe;
    probe.userId = 99;
    probe.x = 199.0f;
    const server::TownView view = presence.Report(probe, 103.0, 30);
    ASSERT_EQ(view.nearest.size(), 8u);
    for (const server::TownEntry& entry : view.nearest) EXPECT_EQ(entry.x, 199.0f);
}

}  // namespace
