// The contest on the server: rounds of other players' entries, one vote per
// round with the vote lock (skipped after a video), like counts and the ranking.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol/Answer.h"
#include "tests/server/game/ContestHelpers.h"
#include "tests/server/game/GameFixture.h"

namespace {

using ::testing::IsEmpty;

using gametest::GameFixture;
using gametest::Session;

using namespace contesttest;

// Six players enter; the seventh votes.
struct ContestGame {
    // The economy is filled in before the game is built because GameFixture takes it by value. The
    // ranking test deals eighteen rounds with the clock standing still, so the video interval is 0
    // and the daily limit far above what it needs.
    ContestGame() {
        economy.voteLockSeconds = 600;
        economy.voteVideoRoundsPerDay = 1000;
        economy.voteVideoRoundIntervalSeconds = 0;
        game = std::make_unique<GameFixture>(economy);
        // The order matters: the tests count on player i owning entry i + 1 and on account ids
        // that rise by one from the first player to the last.
        for (int i = 0; i < 6; ++i)
            players.push_back(Enter(*game, "dev-" + std::to_string(i), "Nick" + std::to_string(i)));
        voter = game->Login("voter", "Voter");
    }
    server::EconomySettings economy;
    std::unique_ptr<GameFixture> game;
    std::vector<Session> players;
    Session voter;
};

TEST(ContestRound, DealsFourEntriesOfOthersWithTheirFields) {
    ContestGame c;
    const server::Answer dealt = Deal(*c.game, c.players[0]);
    ASSERT_EQ(dealt.result, "1");
    const Records entries = RecordsOf(dealt);
    ASSERT_EQ(entries.size(), 4u);
    std::set<std::string> ids;
    for (const auto& entry : entries) {
        ASSERT_EQ(entry.size(), 5u);
        EXPECT_NE(entry[3], c.players[0].id) << "never the voter's own entry";
        // The owner's nickname follows from how far the owner's id lies from the first player's:
        // with a first id of 1, an entry owned by account 4 must show "Nick3".
        EXPECT_EQ(entry[1], "Nick" + std::to_string(std::stoi(entry[3]) - std::stoi(c.players[0].id)));
        EXPECT_EQ(entry[2], kOutfit);
        EXPECT_EQ(entry[4], "0");
        ids.insert(entry[0]);
    }
    EXPECT_EQ(ids.size(), 4u);
}

// A lone player has nobody else's entry to judge, so the deal still succeeds with "1" but carries
// no records.
TEST(ContestRound, NoOtherEntriesGivesAnEmptyRound) {
    GameFixture game;
    const Session only = Enter(game, "dev-1", "Solo");
    const server::Answer dealt = Deal(game, only);
    EXPECT_EQ(dealt.result, "1");
    EXPECT_THAT(RecordsOf(dealt), IsEmpty());
}

TEST(ContestVote, CountsOnceSetsTheLockAndAnswersTheRank) {
    ContestGame c;
    GameFixture& game = *c.game;
    const Records entries = RecordsOf(Deal(game, c.voter));
    ASSERT_EQ(entries.size(), 4u);
    // All likes are 0 when dealt: ties keep the dealt order, so the third entry ranks third.
    const server::Answer voted = Vote(game, c.voter, entries[2], "1");
    ASSERT_EQ(voted.result, "1");
    // The clock's fraction is dropped before adding the lock: 1700000000.25 becomes 1700000000, so
    // the lock ends at 1700000600.
    const long long lockEnd = static_cast<long long>(game.m_Now) + 600;
    EXPECT_EQ(GameFixture::Fields0(voted),
              (std::vector<std::string>{entries[2][0], "500", std::to_string(lockEnd), "3"}));
    EXPECT_EQ(Vote(game, c.voter, entries[1]).result, "2") << "one vote per round";
    EXPECT_EQ(Deal(game, c.voter).result, "2") << "a free round waits for the lock";

    // One second more than the lock's 600 puts the clock past its end, so a free round can be
    // dealt again.
    game.m_Now += 601;
    for (const auto& entry : RecordsOf(Deal(game, c.voter))) {
        EXPECT_EQ(entry[4], entry[0] == entries[2][0] ? "1" : "0") << "the like was counted once";
    }
}

// The first vote sets the lock. Ten seconds later a round asked for with "1" is dealt although the
// lock still runs, and voting in it must answer the old end, 1700000600, not 1700000610.
TEST(ContestVote, AfterAVideoTheRoundSkipsTheLockAndSetsNone) {
    ContestGame c;
    GameFixture& game = *c.game;
    ASSERT_EQ(Vote(game, c.voter, RecordsOf(Deal(game, c.voter))[0]).result, "1");
    const long long lockEnd = static_cast<long long>(game.m_Now) + 600;
    game.m_Now += 10;
    const Records extra = RecordsOf(Deal(game, c.voter, "1"));
    ASSERT_EQ(extra.size(), 4u);
    const server::Answer voted = Vote(game, c.voter, extra[0]);
    ASSERT_EQ(voted.result, "1");
    EXPECT_EQ(GameFixture::Fields0(voted)[2], std::to_string(lockEnd));
}

TEST(ContestVote, RefusesEntriesOutsideTheRoundAndBadFields) {
    ContestGame c;
    GameFixture& game = *c.game;
    const Records entries = RecordsOf(Deal(game, c.voter));
    ASSERT_EQ(entries.size(), 4u);
    std::set<std::string> dealt;
    for (const auto& e : entries) dealt.insert(e[0]);
    struct Case {
        const char* what;
        std::string id;
        std::string owner;
    };
    // Six entries exist with ids 1 to 6 and four were dealt, so two remain; the loop keeps the
    // higher. With 1, 2, 4 and 5 dealt, that is "6".
    std::string outside;
    for (long long id = 1; id <= 6; ++id)
        if (!dealt.count(std::to_string(id))) outside = std::to_string(id);
    const Case cases[] = {
        {"not dealt", outside, "1"},
        {"wrong owner", entries[0][0], entries[1][3]},
        {"not a number", "x", entries[0][3]},
        {"no such entry", "999", entries[0][3]},
    };
    for (const Case& k : cases) {
        // The request is built by hand so that the entry id and the owner can disagree, which a
        // dealt record would not give.
        EXPECT_EQ(
            game.Call("contestvote",
                      {{"UserID", c.voter.id}, {"voteid", k.id}, {"voteUserID", k.owner}, {"voterank", "1"}},
                      c.voter)
                .result,
            "0")
            << k.what;
    }
    EXPECT_EQ(Vote(game, c.voter, entries[0]).result, "1") << "the round is still open after refusals";
}

TEST(ContestRanking, LeadersByLikesWithEarlierEntryFirstOnATie) {
    ContestGame c;
    GameFixture& game = *c.game;
    // Each player votes once for some entry; count who got what.
    std::map<std::string, int> likes;
    // Three rounds of six players make 18 votes, each for the first entry dealt and tallied under
    // its id, so the expected ranking follows whatever the deals brought.
    for (int round = 0; round < 3; ++round) {
        for (const Session& p : c.players) {
            const Records dealt = RecordsOf(Deal(game, p, "1"));
            ASSERT_FALSE(dealt.empty());
            ASSERT_EQ(Vote(game, p, dealt[0]).result, "1");
            ++likes[dealt[0][0]];
        }
    }
    const Records ranking = RecordsOf(game.Call("contestranking", {{"UserID", c.voter.id}}, c.voter));
    ASSERT_EQ(ranking.size(), 3u);
    std::vector<std::pair<int, long long>> expected;  // (-likes, id)
    // Negated likes let a plain ascending sort put the most liked first and the lower id first on
    // a tie: (-5, 2) comes before (-5, 4). An entry nobody voted for is counted as 0.
    for (long long id = 1; id <= 6; ++id) expected.push_back({-likes[std::to_string(id)], id});
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < 3; ++i) {
        // The first record also names the last finished season's winner (none yet).
        ASSERT_EQ(ranking[i].size(), i == 0 ? 10u : 6u);
        const long long id = expected[i].second;
        // Entry ids start at 1 and nicknames at 0, so entry 1 belongs to "Nick0".
        EXPECT_EQ(ranking[i][0], "Nick" + std::to_string(id - 1)) << "place " << i + 1;
        EXPECT_EQ(ranking[i][1], kOutfit);
        EXPECT_EQ(ranking[i][2], std::to_string(-expected[i].first));
        EXPECT_EQ(ranking[i][3], "1") << "the first season";
        EXPECT_EQ(ranking[i][5], "0") << "a player's entry";
    }
    // Fields 6 to 9 exist in the first record only and hold the last winner's place, blank or "0"
    // here.
    EXPECT_THAT(std::vector<std::string>(ranking[0].begin() + 6, ranking[0].end()),
                ::testing::ElementsAre("0", "", "", "0"));
}

TEST(ContestRanking, AnEmptySeasonAnswersOneRecordStandingForTheSeason) {
    GameFixture game;
    const Session s = game.Login("dev-1");
    const server::Answer ranking = game.Call("contestranking", {{"UserID", s.id}}, s);
    EXPECT_EQ(ranking.result, "1");
    // Costume "-" is no outfit, so a client that reads three fields skips it.
    const std::string end = std::to_string(static_cast<long long>(game.m_Now) + 7 * 86400);
    // The season ends a week from the current clock, 1700000000 + 604800 = 1700604800. The record
    // has the ten fields of a first ranking record, with no nickname, no likes and no earlier
    // winner.
    EXPECT_THAT(RecordsOf(ranking), ::testing::ElementsAre(::testing::ElementsAre("", "-", "0", "1", end, "0",
                                                                                  "0", "", "", "0")));
}

}  // namespace
