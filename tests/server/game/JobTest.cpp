/*
 * Checks timed jobs by calling the server's commands in-process through GameFixture. Time passes
 * only when a test moves m_Now, so the exact second a job ends can be tried without waiting. Start
 * and End send the two commands for the session in m_Last, and LoginFields signs in again to read
 * the stored state. A job has to be started, run its time and be collected before the next can
 * start.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/game/GameFixture.h"

namespace {

using gametest::GameFixture;

// The job is passed as text, so tests can also send values that are not numbers.
server::Answer Start(GameFixture& game, const std::string& job) {
    return game.Call("startalba", {{"UserID", game.m_Last.id}, {"AlbaIndex", job}});
}

// x2 is "1" for collecting with a video, which pays three times the jewels, and "0" without.
server::Answer End(GameFixture& game, const std::string& job, const std::string& x2) {
    return game.Call("endalba", {{"UserID", game.m_Last.id}, {"AlbaIndex", job}, {"x2", x2}});
}

// Signs in again (a new key) and returns the login answer's fields.
std::vector<std::string> LoginFields(GameFixture& game) {
    // A sign-in has no session yet, so it is sent with an empty id and the key "-1".
    auto fields = GameFixture::Fields0(game.Call("login", {{"GoogleID", "dev-1"}}, {"", "-1"}));
    // The new key replaces the old one, so it must be stored or the next command would fail. The
    // size check covers a refused login with fewer fields.
    if (fields.size() > 4) game.m_Last = gametest::Session{fields[1], fields[4]};
    return fields;
}

// Job 1 of the fixture: 1.5 minutes, 10 jewels, reward item 20.
TEST(Jobs, StartRunsOneJobAndCollectsOnceAfterTheEnd) {
    GameFixture game;
    game.Login("dev-1");
    const long long now = static_cast<long long>(game.m_Now);
    const server::Answer started = Start(game, "1");
    ASSERT_EQ(started.result, "1");
    const auto f = GameFixture::Fields0(started);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1], "1");
    // 1.5 minutes are 90 seconds. The answer holds the absolute end time, not the time left.
    EXPECT_EQ(f[2], std::to_string(now + 90));
    EXPECT_EQ(f[3], "1");
    EXPECT_EQ(Start(game, "2").result, "0");  // one job at a time
    const auto login = LoginFields(game);
    // The login answer carries the running job, its end time and the number of jobs started today,
    // so a client can pick the job up again.
    EXPECT_EQ(login[9], "1");
    EXPECT_EQ(login[10], std::to_string(now + 90));
    EXPECT_EQ(login[13], "1");

    game.m_Now += 89;
    EXPECT_EQ(End(game, "1", "0").result, "0");  // not ended yet
    // Now exactly at the end time, which already counts as ended.
    game.m_Now += 1;
    EXPECT_EQ(End(game, "2", "0").result, "0");  // not the running job
    const server::Answer ended = End(game, "1", "0");
    ASSERT_EQ(ended.result, "1");
    // User id, job, the job's counter, the new total (500 + 10), the jewels paid, and the item
    // granted, where -1 stands for none.
    EXPECT_EQ(GameFixture::Fields0(ended),
              (std::vector<std::string>{game.m_Last.id, "1", "10", "510", "10", "-1"}));
    EXPECT_EQ(End(game, "1", "1").result, "0");  // paid once, replay or not
    const auto after = LoginFields(game);
    EXPECT_EQ(after[5], "510");
    // One counter for each job in the table. Only job 1 has been done.
    EXPECT_EQ(after[8], "10,0");
    EXPECT_EQ(after[9], "-1");
}

TEST(Jobs, VideoPaysThreeTimesAndBadRequestsAreRefused) {
    GameFixture game;
    game.Login("dev-1");
    for (const char* bad : {"", "x", "3", "-1", "1.0"}) EXPECT_EQ(Start(game, bad).result, "0") << bad;
    ASSERT_EQ(Start(game, "2").result, "1");
    game.m_Now += 180;
    // A refused x2 must not use up the job: the valid request after these still collects it.
    for (const char* bad : {"", "2", "yes"}) EXPECT_EQ(End(game, "2", bad).result, "0") << bad;
    const auto f = GameFixture::Fields0(End(game, "2", "1"));
    ASSERT_EQ(f.size(), 6u);
    // Job 2 pays 20, so 60 with the video, and 500 + 60 = 560.
    EXPECT_EQ(f[3], "560");
    EXPECT_EQ(f[4], "60");
}

// Each round adds 10 to the counter, so the tenth reaches the goal of 100 and also uses up the
// day's limit.
TEST(Jobs, DailyLimitAndTheCounterGrantsTheItemOnce) {
    GameFixture game;
    game.Login("dev-1");
    for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(Start(game, "1").result, "1") << k;
        game.m_Now += 90;
        const auto f = GameFixture::Fields0(End(game, "1", "0"));
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(f[2], std::to_string(k * 10));
        EXPECT_EQ(f[5], k == 10 ? "20" : "-1") << k;  // the item at 100
    }
    EXPECT_EQ(Start(game, "1").result, "0");                 // 10 today
    EXPECT_EQ(LoginFields(game)[6], "1,0,0,0,1,0,0,1,0,1");  // item 20 owned
    // A full day moves the clock to the next UTC date whatever time it started from.
    game.m_Now += 86400;                                     // a new UTC day
    EXPECT_EQ(LoginFields(game)[13], "0");
    ASSERT_EQ(Start(game, "1").result, "1");
    game.m_Now += 90;
    const auto f = GameFixture::Fields0(End(game, "1", "0"));
    EXPECT_EQ(f[2], "100");  // stays at the goal
    EXPECT_EQ(f[5], "-1");   // granted only once
}

TEST(Jobs, OpenPointsComeFromOwnedItems) {
    GameFixture game;
    // Job 5 opens at 5 points: the dress (5 points) must be owned first.
    std::ofstream(game.m_Folder.Path() + "/client/GameTable/ALB3", std::ios::binary)
        << "idx|ko|en|img|ani|min|ruby|open|bk|be|face|love|tk|te|item\r\n"
           "5|a|a|img|ani|1|10|6|b|b|f|100|t|t|-1\r\n";
    // The handler is created after the table is written, so it reads the new jobs. The temporary
    // stream has closed the file by the end of its statement.
    auto handler = game.NewHandler();
    game.Login("dev-1");
    // Builds the request by hand, login fields included, so that it goes to the new handler.
    auto call = [&](const std::string& select, const gametest::Fields& extra) {
        server::Request request;
        request.select = select;
        request.fields = {{"select", select}, {"UserID", game.m_Last.id}};
        for (const auto& field : extra) request.fields.push_back(field);
        request.fields.emplace_back("UserIDLoginKey", game.m_Last.id);
        request.fields.emplace_back("LoginKey", game.m_Last.key);
        return handler->Handle(request);
    };
    // Owned from the start: the event item (1 point). Plus the ribbon: 3, plus the dress: 8.
    EXPECT_EQ(call("startalba", {{"AlbaIndex", "5"}}).result, "0");
    ASSERT_EQ(call("buyitem", {{"BuyItemIndex", "11"}}).result, "1");
    EXPECT_EQ(call("startalba", {{"AlbaIndex", "5"}}).result, "0");
    ASSERT_EQ(call("buyitem", {{"BuyItemIndex", "10"}}).result, "1");
    // The row asks for 6 points. The start was refused at 1 and at 3, and 8 is enough.
    EXPECT_EQ(call("startalba", {{"AlbaIndex", "5"}}).result, "1");
}

}  // namespace
