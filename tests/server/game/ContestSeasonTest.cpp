// Contest seasons through the commands: a season ends on the first request after
// its end, mails its prizes once however many requests close it at once, keeps its
// record and starts the next with the house entries; ballots are fair over many
// voters; rounds after a video are limited.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "server/admin/Admin.h"
#include "server/commands/ContestSeasonTimer.h"
#include "server/commands/GameService.h"
#include "tests/server/game/ContestHelpers.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using namespace contesttest;

// A long long, so that sums with whole seconds stay in that type.
constexpr long long kDay = 24 * 3600;

// Categories and presets beside the fixture's items: three house outfits.
void WritePresets(const std::string& tables) {
    // The category number is the slot an item takes in an outfit, counted from 0. Binary mode
    // writes the \r\n line ends as they stand.
    std::ofstream(tables + "/CAT", std::ios::binary) << "m_Index|name|back|front|show|cat\r\n"
                                                        "2|Dress|b|f|1|2\r\n"
                                                        "3|Ribbon|b|f|1|3\r\n"
                                                        "4|Extra|b|f|1|4\r\n";
    // Preset 1 dresses items 10 and 11, which land in slots 2 and 3 of kHouseOutfit1. Preset 3
    // names 999 beside 11 and still gives an entry, as the tests count three.
    std::ofstream(tables + "/PRS", std::ios::binary) << "index|image|items\r\n"
                                                        "1|p1|10,11\r\n"
                                                        "2|p2|40\r\n"
                                                        "3|p3|11,999\r\n";
}
const char* kHouseOutfit1 = "0,-1,10,11,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

// Seasons of seven days with different prizes for the first three places, so a mail shows which
// place it was for. The interval between video rounds is 0 because the fixture's clock stands
// still unless moved, and a second round would otherwise be refused.
server::EconomySettings SeasonEconomy() {
    server::EconomySettings economy;
    economy.contestSeasonDays = 7;
    economy.contestPrizeItem = gametest::kDress;
    economy.contestSecondPrizeJewels = 300;
    economy.contestThirdPrizeJewels = 150;
    economy.voteVideoRoundIntervalSeconds = 0;
    return economy;
}

// One statement on the fixture's database behind the server's back.
std::string Sql(GameFixture& game, const std::string& sql) {
    std::string value, error;
    // Reports a failed statement and carries on. The returned value matters for queries; the
    // updates ignore it.
    EXPECT_TRUE(gametest::ExecSql(game.Settings().database, sql, &value, &error)) << error;
    return value;
}

// As the tests read it, a line holds name, outfit, likes, season number, season end and the house
// mark in fields 0 to 5. Once a season has finished, fields 6 to 9 hold its number and its
// winner's name, outfit and likes.
Records Ranking(GameFixture& game, const Session& s) {
    return RecordsOf(game.Call("contestranking", {{"UserID", s.id}}, s));
}

// (kind, value) of the user's mails.
std::vector<std::pair<std::string, std::string>> Mails(GameFixture& game, const Session& s) {
    // Takes the kind from field 3 and the value from field 5. Shorter records and mails of kind
    // "Mail" are left out, so the counts in the tests do not include those.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& mail : RecordsOf(game.Call("getmaillist", {{"UserID", s.id}}, s)))
        if (mail.size() > 5 && mail[3] != "Mail") out.emplace_back(mail[3], mail[5]);
    return out;
}

// No player has entered, so what is dealt comes from the presets alone. Voting and ranking treat
// these entries like those of players.
TEST(ContestSeason, AFreshServerHasHouseEntriesToVoteOn) {
    GameFixture game(SeasonEconomy(), WritePresets);
    const Session solo = game.Login("solo", "Solo");
    const Records round = RecordsOf(Deal(game, solo));
    ASSERT_THAT(round, SizeIs(3)) << "one house entry per preset that dresses anything";
    std::set<std::string> names;
    for (const auto& entry : round) {
        EXPECT_EQ(entry.at(3), "0") << "a house entry belongs to no account";
        names.insert(entry.at(1));
    }
    EXPECT_EQ(names, (std::set<std::string>{"Mina", "Ari", "Sora"}));
    ASSERT_EQ(Vote(game, solo, round[0]).result, "1") << "a house entry takes votes like any";

    const Records ranking = Ranking(game, solo);
    ASSERT_THAT(ranking, SizeIs(3));
    for (const auto& line : ranking) {
        EXPECT_EQ(line.at(5), "1") << line.at(0) << " is marked a house entry";
        if (line.at(0) == "Mina") {
            EXPECT_EQ(line.at(1), kHouseOutfit1) << "the first preset, slot by category";
        }
    }
    // The line with the most likes comes first, so the single vote shows at the top.
    EXPECT_EQ(ranking[0].at(2), "1");
}

TEST(ContestSeason, EndsOnTheFirstRequestAfterItsEndAndMailsThePrizesToPlayers) {
    GameFixture game(SeasonEconomy(), WritePresets);
    const Session ann = Enter(game, "ann", "Ann"), bo = Enter(game, "bo", "Bo"), cy = Enter(game, "cy", "Cy"),
                  di = Enter(game, "di", "Di");
    const Session voter = game.Login("voter", "Voter");
    // Dealt while season 1 is open and kept until after the close, to be voted on too late.
    const Records before = RecordsOf(Deal(game, voter));
    ASSERT_FALSE(before.empty());
    // Likes by hand: a house entry leads, then Ann, Bo, Cy; Di last.
    Sql(game, "UPDATE contest_entries SET like_count = 50 WHERE house_name = 'Ari'");
    // Sets the likes straight in the database, which spares dozens of voters. The account is found
    // by nickname, so the names must differ within the test.
    for (const auto& [nick, likes] : std::map<std::string, int>{{"Ann", 9}, {"Bo", 7}, {"Cy", 5}, {"Di", 1}})
        Sql(game, "UPDATE contest_entries SET like_count = " + std::to_string(likes) +
                      " WHERE user_id = (SELECT id FROM accounts WHERE nick_name = '" + nick + "')");
    // The season started with the first entry on the fixture's clock, which has not moved since.
    // The cast drops the fraction, as season ends are whole seconds.
    const long long end = static_cast<long long>(game.m_Now) + 7 * kDay;
    EXPECT_EQ(Ranking(game, ann).at(0).at(4), std::to_string(end));

    game.m_Now = static_cast<double>(end) + 10;
    // The first request after the end. It closes season 1, opens season 2 and already answers with
    // the new one.
    const Records ranking = Ranking(game, ann);
    // Season 2 holds only its own house entries, and the card names season 1's winner.
    ASSERT_THAT(ranking, SizeIs(3));
    for (const auto& line : ranking) {
        EXPECT_EQ(line.at(2), "0");
        EXPECT_EQ(line.at(3), "2");
        // Counted from the old end, not from the request that came 10 seconds late, so late
        // requests do not make seasons drift.
        EXPECT_EQ(line.at(4), std::to_string(end + 7 * kDay))
            << "the next season starts where the last ended";
        EXPECT_EQ(line.at(5), "1");
    }
    // Ann is named with 9 likes although the house entry had 50: house entries are passed over
    // when the winner is chosen.
    EXPECT_THAT(std::vector<std::string>(ranking[0].begin() + 6, ranking[0].end()),
                ElementsAre("1", "Ann", kOutfit, "9"));

    using Mail = std::pair<std::string, std::string>;
    // First, second and third place go to the players with 9, 7 and 5 likes, again without
    // counting the house entry in front of them.
    EXPECT_THAT(Mails(game, ann), Contains(Mail{"Item", std::to_string(gametest::kDress)}));
    EXPECT_THAT(Mails(game, bo), Contains(Mail{"ContestReward", "300"}));
    EXPECT_THAT(Mails(game, cy), Contains(Mail{"ContestReward", "150"}));
    for (const Session* s : {&ann, &bo, &cy})
        EXPECT_THAT(Mails(game, *s), SizeIs(2)) << "the welcome mail and one prize";
    EXPECT_THAT(Mails(game, di), SizeIs(1)) << "fourth place wins nothing";
    // Four players and three house entries.
    EXPECT_EQ(Sql(game, "SELECT COUNT(*) FROM contest_entries WHERE season = 1"), "7")
        << "the finished season keeps its entries and likes";
    // 50 + 9 + 7 + 5 + 1 = 72, with the other two house entries at 0. The same sum after the late
    // vote shows that it was not counted.
    EXPECT_EQ(Sql(game, "SELECT SUM(like_count) FROM contest_entries WHERE season = 1"), "72");

    // The round dealt before the close is refused with text 160 (132 + 28); nothing changes.
    const server::Answer late = Vote(game, voter, before[0]);
    ASSERT_EQ(late.result, "1");
    EXPECT_EQ(GameFixture::Fields0(late).at(3), "28");
    EXPECT_EQ(GameFixture::Fields0(late).at(2), "0") << "no vote lock was set";
    EXPECT_EQ(Sql(game, "SELECT SUM(like_count) FROM contest_entries WHERE season = 1"), "72");

    // New entries join season 2.
    game.m_Now += 7 * 3600;
    Enter(game, "ann", "Ann");
    // House entries carry a house_name, so a NULL there picks out the players' entries.
    EXPECT_EQ(Sql(game, "SELECT COUNT(*) FROM contest_entries WHERE season = 2 AND house_name IS NULL"), "1");
}

// Eight threads ask for the ranking of a season that is over. One of them must close it while the
// rest still get a good answer; a second close would show as an extra mail, season or set of house
// entries.
TEST(ContestSeason, ConcurrentRequestsCloseTheSeasonOnce) {
    GameFixture game(SeasonEconomy(), WritePresets);
    const Session ann = Enter(game, "ann", "Ann");
    Sql(game, "UPDATE contest_entries SET like_count = 3 WHERE house_name IS NULL");
    // One day past the end of season 1 and six days before the end of season 2, so exactly one
    // close is due.
    game.m_Now += 8 * kDay;
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<server::RequestHandler>> handlers;
    // A handler per thread, all made before the first thread starts, so that setup does not spread
    // the requests out.
    for (int i = 0; i < kThreads; ++i) handlers.push_back(game.NewHandler());
    std::atomic<int> ready{0}, answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, i] {
            server::Request request;
            request.select = "contestranking";
            // Built by hand since the threads go to their own handlers. UserIDLoginKey and
            // LoginKey carry the session.
            request.fields = {{"select", "contestranking"},
                              {"UserID", ann.id},
                              {"UserIDLoginKey", ann.id},
                              {"LoginKey", ann.key}};
            // Threads count themselves in and wait for the last one, which makes the requests
            // arrive as close together as possible.
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            if (handlers[static_cast<std::size_t>(i)]->Handle(request).result == "1") ++answered;
        });
    }
    // After the joins no request is running, so the mails and the tables can be read in their
    // final state.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(answered, kThreads);
    using Mail = std::pair<std::string, std::string>;
    // Exactly two mails in this order: the welcome mail, whatever it holds, then one prize.
    EXPECT_THAT(Mails(game, ann), ElementsAre(testing::_, Mail{"Item", std::to_string(gametest::kDress)}));
    EXPECT_EQ(Sql(game, "SELECT COUNT(*) FROM contest_seasons"), "2");
    EXPECT_EQ(Sql(game, "SELECT COUNT(*) FROM contest_entries WHERE season = 2"), "3");
}

// Built without presets, so the twelve players' entries are all there is. The first half checks
// that views spread evenly, the second that players can vote their way through all entries but
// their own.
TEST(ContestBallot, RoundsAreFairOverAThousandVoters) {
    server::EconomySettings economy = SeasonEconomy();
    // High enough that the daily number does not end the players' video rounds before the entries
    // run out.
    economy.voteVideoRoundsPerDay = 1000;
    GameFixture game(economy);
    std::vector<Session> players;
    for (int i = 0; i < 12; ++i)
        players.push_back(Enter(game, "p" + std::to_string(i), "P" + std::to_string(i)));
    // A thousand voters, one round and one vote each.
    for (int v = 0; v < 1000; ++v) {
        // A new account each time, so no vote lock from an earlier vote gets in the way.
        const Session voter = game.Login("voter-" + std::to_string(v), "Voter");
        const Records round = RecordsOf(Deal(game, voter));
        ASSERT_THAT(round, SizeIs(4)) << "voter " << v;
        // Votes go to the first, second, third and fourth place of the round in turn, so no
        // position gathers all the likes.
        ASSERT_EQ(Vote(game, voter, round[static_cast<std::size_t>(v) % 4]).result, "1");
    }
    const long long least = std::stoll(Sql(game, "SELECT MIN(views) FROM contest_entries"));
    const long long most = std::stoll(Sql(game, "SELECT MAX(views) FROM contest_entries"));
    EXPECT_GE(least, 300) << "4,000 views over 12 entries";
    // Views may differ by a tenth, rounded down: with a least of 333 the most may be 333 + 33 =
    // 366. The average is 4,000 / 12, about 333.
    EXPECT_LE(most, least + least / 10)
        << "the most shown entry was shown " << most << " times, the least " << least;

    // The players vote with videos until nothing is left: never their own, never twice.
    for (const Session& p : players) {
        std::set<std::string> seen;
        for (int round = 0;; ++round) {
            // Eleven votes and one empty round make twelve passes, so 20 leaves room and still
            // ends a loop that would run forever.
            ASSERT_LT(round, 20) << "the rounds never ran out";
            // A round after a video is dealt even within the vote lock, which lets the player vote
            // again without moving the clock.
            const server::Answer dealt = Deal(game, p, "1");
            ASSERT_EQ(dealt.result, "1");
            const Records entries = RecordsOf(dealt);
            if (entries.empty()) break;  // the client's "no entries" text
            for (const auto& entry : entries) {
                EXPECT_NE(entry.at(3), p.id) << "own entry dealt";
                EXPECT_EQ(seen.count(entry.at(0)), 0u)
                    << "entry " << entry.at(0) << " dealt after a vote on it";
            }
            // Only the first entry gets the vote. The others of the round may be dealt again
            // later, so just the voted id goes into the set.
            ASSERT_EQ(Vote(game, p, entries[0]).result, "1");
            seen.insert(entries[0].at(0));
        }
        EXPECT_THAT(seen, SizeIs(11)) << "every other entry, once";
    }
}

TEST(ContestBallot, VideoRoundsKeepToTheDailyNumberAndTheInterval) {
    server::EconomySettings economy = SeasonEconomy();
    economy.voteVideoRoundsPerDay = 5;
    GameFixture game(economy);
    // The voter needs an entry of someone else to be dealt.
    Enter(game, "owner", "Owner");
    const Session voter = game.Login("voter", "Voter");
    int granted = 0;
    std::vector<std::string> refusal;
    for (int i = 0; i < 200; ++i) {
        const server::Answer answer = Deal(game, voter, "1");
        if (answer.result == "1") ++granted;
        // Result "2" is a refusal, with the number of a text and the seconds to wait in its
        // fields. The last one is kept.
        if (answer.result == "2") refusal = GameFixture::Fields0(answer);
    }
    EXPECT_EQ(granted, 5);
    const long long now = static_cast<long long>(game.m_Now);
    // The wait runs to the next UTC midnight, when the daily number starts again. With now at
    // 1700000000 the next day begins at 1700006400, so the wait is 6400 seconds.
    EXPECT_THAT(refusal, ElementsAre("162", std::to_string((now / kDay + 1) * kDay - now)));

    server::EconomySettings spaced = SeasonEconomy();
    spaced.voteVideoRoundIntervalSeconds = 60;
    GameFixture slow(spaced);
    Enter(slow, "owner", "Owner");
    const Session fast = slow.Login("fast", "Fast");
    granted = 0;
    for (int i = 0; i < 200; ++i) granted += Deal(slow, fast, "1").result == "1";
    EXPECT_EQ(granted, 1) << "200 asks in no time";
    slow.m_Now += 20;
    // 60 seconds less the 20 that passed. The wait counts from the last round granted, so the 199
    // refused asks did not push it back.
    EXPECT_THAT(GameFixture::Fields0(Deal(slow, fast, "1")), ElementsAre("163", "40"));
    slow.m_Now += 40;
    // Exactly 60 seconds after the granted round is enough; the limit itself no longer refuses.
    EXPECT_EQ(Deal(slow, fast, "1").result, "1");
    // A free round in the vote lock names the lock's wait.
    ASSERT_EQ(Vote(slow, fast, RecordsOf(Deal(slow, fast, "0")).at(0)).result, "1");
    // The clock has not moved since the vote, so the full lock is still to wait.
    EXPECT_THAT(GameFixture::Fields0(Deal(slow, fast, "0")),
                ElementsAre("161", std::to_string(spaced.voteLockSeconds)));
}

TEST(ContestSeasonTimer, ClosesAnEndedSeasonWithoutARequestAndStopsAtOnce) {
    GameFixture game(SeasonEconomy(), WritePresets);
    const Session ann = Enter(game, "ann", "Ann");  // season 1, on the fixture's clock of 2023
    std::string error;
    // Made from the same settings as the fixture, so it works on the same database. An empty tick
    // means it could not be set up, with the reason in error.
    server::ContestSeasonTimer::Tick tick = server::ContestSeasonTimer::MakeTick(game.Settings(), &error);
    ASSERT_TRUE(tick) << error;
    // Atomic because the timer raises it while the test's thread reads it.
    std::atomic<int> looks{0};
    const auto started = std::chrono::steady_clock::now();
    {
        // Lives in its own block so that its destructor runs before the time is checked. That
        // destructor has to break off the hour's wait.
        server::ContestSeasonTimer timer(
            [&] {
                tick();  // the system clock: season 1 is long over
                ++looks;
            },
            std::chrono::hours(1));
        // Polls until the first look has finished, and gives up after 20 seconds so that a timer
        // that never ticks fails the checks below instead of hanging the test.
        while (looks == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
        << "it stops without the hour";
    EXPECT_EQ(looks, 1) << "one look at once, the next an hour on";
    // Read straight from the table, without a game request that might have closed the season
    // itself.
    EXPECT_EQ(Sql(game, "SELECT MIN(closed) FROM contest_seasons WHERE number = 1"), "1");
    using Mail = std::pair<std::string, std::string>;
    // Ann got no votes here and still takes the first prize: having no likes does not rule a
    // player's entry out.
    EXPECT_THAT(Mails(game, ann), Contains(Mail{"Item", std::to_string(gametest::kDress)}));
}

TEST(ContestAdmin, StatusAndCloseSayWhatTheyDid) {
    GameFixture game(SeasonEconomy(), WritePresets);
    // Set before the first request, so that season 1 opens at the present time. On the fixture's
    // own clock it would be long over for the tool, and status would not find it open.
    game.m_Now = server::GameService::SystemNow();  // the operator's tool reads the system clock
    const Session ann = Enter(game, "ann", "Ann");
    Sql(game, "UPDATE contest_entries SET like_count = 4 WHERE house_name IS NULL");
    // Returns the exit status and puts both output streams into one text.
    auto run = [&](std::vector<std::string> args, std::string* output) {
        std::ostringstream out, err;
        const int status = server::RunAdmin(game.Settings(), args, out, err);
        *output = out.str() + err.str();
        return status;
    };
    std::string output;
    ASSERT_EQ(run({"contest", "status"}, &output), 0) << output;
    EXPECT_THAT(output, AllOf(HasSubstr("open season 1"), HasSubstr("1. Ann, 4 likes"),
                              HasSubstr("no season has finished yet")));
    // Ends the season now, days before its time. The report names the closed season with its
    // ranking and then the new one, which already has house entries.
    ASSERT_EQ(run({"contest", "close"}, &output), 0) << output;
    EXPECT_THAT(output,
                AllOf(HasSubstr("closed season 1"), HasSubstr("1. Ann, 4 likes"), HasSubstr("open season 2"),
                      HasSubstr("(house)"), HasSubstr("last finished season 1")));
    using Mail = std::pair<std::string, std::string>;
    // The prize mailed by the tool reaches the player through an ordinary game request.
    EXPECT_THAT(Mails(game, ann), Contains(Mail{"Item", std::to_string(gametest::kDress)}));
    // An unknown action and a missing one are both refused as a wrong command line, with status 2.
    EXPECT_EQ(run({"contest", "open"}, &output), 2);
    EXPECT_EQ(run({"contest"}, &output), 2);
}

}  // namespace
