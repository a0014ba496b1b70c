// The game commands through the real stylist-server over loopback HTTP.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/server/game/GameFixture.h"
#include "tests/server/support/TestServer.h"

namespace {

using servertest::TestClient;
using servertest::TestServer;

// Gives each test its own running server, its own folder of tables and an empty set of accounts.
// The folder is declared before the server, so it is destroyed after it and the tables outlive the
// process that reads them.
class HttpGame : public ::testing::Test {
  protected:
    // The tables must be on disk before Start, because the options only carry their path. A fatal
    // failure here makes the test framework skip the test body, so a test can use m_Server without
    // checking it again.
    void SetUp() override {
        gametest::WriteFixtureTables(m_Tables.Path());
        servertest::TestServerOptions options;
        options.gameTables = m_Tables.Path() + "/client/GameTable";
        // A fragment of JSON members without the outer braces. The expected totals below are
        // worked out from these numbers, for instance 1000 - 300 + 30 = 730 after one dress and
        // one video.
        options.economyJson =
            "\"starting_jewels\":1000,\"video_reward_jewels\":30,\"welcome_mail_jewels\":100";
        // More than one thread, so that simultaneous requests can really overlap in the concurrent
        // buying test.
        options.ioThreads = 4;
        m_Server = std::make_unique<TestServer>(options);
        ASSERT_TRUE(m_Server->Start()) << m_Server->Error() << m_Server->Log();
    }

    // Signs in and returns the client holding the session.
    TestClient SignIn(const std::string& googleId) {
        TestClient client = m_Server->Client();
        // The ids used here share their first four letters, so the accounts all start with the
        // same nickname, "NoNamedevi". Accounts are told apart by the id alone.
        const auto answer = client.Login(googleId, "NoName" + googleId.substr(0, 4));
        // EXPECT rather than ASSERT, because the fatal form works only in functions that return
        // void. After a failed sign-in the caller still gets a client, but one without a usable
        // session.
        EXPECT_EQ(answer ? answer->result : "(no answer)", "1") << client.LastError();
        return client;
    }

    gametest::TempFolder m_Tables;
    std::unique_ptr<TestServer> m_Server;
};

// Runs a script of commands against one account. The steps share that account's state, so moving
// or removing one can change the result of those after it.
TEST_F(HttpGame, EachCommandAnswersAsTheClientReadsIt) {
    TestClient client = SignIn("device-0001");
    const std::string id = client.UserId();
    struct Step {
        const char* select;
        servertest::Fields fields;
        const char* result;
    };
    // The dress, item 10, is bought before the costume that wears it. "0,11" is refused because
    // item 11 was never bought. The second contest entry is the same as the first and gets "2",
    // which differs from a plain refusal, "0".
    const Step steps[] = {
        {"getcharinfo", {{"UserID", id}}, "1"},
        {"buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}}, "1"},
        {"buyitem", {{"UserID", id}, {"BuyItemIndex", "20"}}, "0"},
        {"adsreward", {{"UserID", id}}, "1"},
        {"savecostume", {{"UserID", id}, {"CostumeIndex", "0,10,-1,853"}}, "1"},
        {"savecostume", {{"UserID", id}, {"CostumeIndex", "0,11"}}, "0"},
        {"deletecostume", {{"UserID", id}, {"DeleteCostumeIndex", "999"}}, "0"},
        {"uploadcontest", {{"UserID", id}, {"UserNickName", "x"}, {"CostumeIndex", "0,10"}}, "1"},
        {"uploadcontest", {{"UserID", id}, {"UserNickName", "x"}, {"CostumeIndex", "0,10"}}, "2"},
        {"getmaillist", {{"UserID", id}}, "1"},
        {"changenickname", {{"UserID", id}, {"NickName", "안나"}}, "1"},
        {"changenickname", {{"UserID", id}, {"NickName", "바보"}}, "0"},
        {"recomfriend", {{"UserID", id}, {"RecomCode", "1"}}, "6"},
        {"inputbirth", {{"UserID", id}, {"BirthYear", "1990"}, {"BirthMonth", "7"}}, "1"},
        {"inputbirth", {{"UserID", id}, {"BirthYear", "1990"}, {"BirthMonth", "13"}}, "0"},
    };
    for (const Step& step : steps) {
        const auto answer = client.Send(step.select, step.fields);
        // Stops at a missing answer, since the next lines dereference it. A wrong result is only
        // recorded, so one run shows all the steps that differ.
        ASSERT_TRUE(answer) << step.select << ": " << client.LastError();
        // A normal answer repeats the command's name. Key errors, bans and refusals with a text
        // put another word in this place.
        EXPECT_EQ(answer->command, step.select);
        EXPECT_EQ(answer->result, step.result) << step.select;
    }
    // Korean text survives the JSON escapes and the cipher both ways.
    const auto login = client.Login("device-0001", "ignored");
    // Signing in again reads back what the steps stored. The nickname passed here does not replace
    // the one the account already has.
    const auto f = TestClient::FirstRecordFields(login);
    // Fatal, because the fields are then read by position, up to index 17.
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[0], "안나");
    EXPECT_EQ(f[5], "730");  // 1000 - 300 + 30
    EXPECT_EQ(f[17], "1990");
}

// Tries four wrong sessions: a key replaced by a later sign-in, a key that is one bit off, another
// account's current key, and a valid session that names another account's UserID. Each must get
// "keyerror" instead of the command's own answer.
TEST_F(HttpGame, WrongStaleAndForeignKeysGetKeyErrorAndChangeNothing) {
    TestClient other = SignIn("device-other");
    TestClient client = SignIn("device-0001");
    const std::string id = client.UserId();
    const std::string staleKey = client.LoginKey();
    TestClient second = SignIn("device-0001");  // the same account signs in again elsewhere
    // If both sign-ins gave the same key, the stale case below would prove nothing.
    ASSERT_NE(second.LoginKey(), staleKey);

    const auto stale = client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->command, "keyerror");
    // Flipping the lowest bit keeps the key a well-formed number next to the real one, so it is
    // refused for its value and not for its form. stoll relies on keys being decimal text.
    client.SetLogin(id, std::to_string(std::stoll(second.LoginKey()) ^ 1));
    EXPECT_EQ(client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}})->command, "keyerror");
    // This key is current, but it belongs to the other account. A key has to match the id it is
    // sent with.
    client.SetLogin(id, other.LoginKey());
    EXPECT_EQ(client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}})->command, "keyerror");
    // Here the login fields are valid and only the UserID in the command is foreign. Without a
    // check that the two agree, a player could spend another player's jewels.
    EXPECT_EQ(second.Send("buyitem", {{"UserID", other.UserId()}, {"BuyItemIndex", "10"}})->command,
              "keyerror");

    // The valid session sees nothing bought.
    const auto mine = second.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}});
    ASSERT_TRUE(mine);
    // 1000 - 300 = 700. Had one of the earlier buys for this account gone through, the answer
    // would be "2", already owned.
    EXPECT_EQ(TestClient::FirstRecordFields(mine), (std::vector<std::string>{"10", "700"}));
}

// Ten threads send five equal buys each over one session. The ownership check and the charge must
// act as one step, or two requests could both find the item missing and both pay.
TEST_F(HttpGame, FiftyConcurrentBuysOfOneItemChargeOnce) {
    TestClient owner = SignIn("device-0001");
    // The counters are atomic because the ten threads raise them at the same time.
    std::atomic<int> bought{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t) {
        threads.emplace_back([&] {
            TestClient client = m_Server->Client();
            // The threads borrow the owner's session instead of signing in. A new sign-in would
            // replace the key and turn the other threads' buys into key errors.
            client.SetLogin(owner.UserId(), owner.LoginKey());
            for (int i = 0; i < 5; ++i) {
                const auto answer =
                    client.Send("buyitem", {{"UserID", owner.UserId()}, {"BuyItemIndex", "10"}});
                if (answer && answer->result == "1") {
                    ++bought;
                } else if (answer && answer->result == "2") {
                    ++refused;
                } else {
                    // Counts lost answers as well as unexpected results, so a dropped connection
                    // cannot pass for a refusal.
                    ++other;
                }
            }
        });
    }
    // The lambdas hold references to this function's locals, so the threads must end before the
    // counts are read and before the locals go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bought.load(), 1);
    EXPECT_EQ(refused.load(), 49);
    EXPECT_EQ(other.load(), 0);
    // The balance is checked apart from the answers: 1000 - 300 = 700 shows one charge, whatever
    // the threads were told. Signing in replaces the key, so it has to come after the join.
    EXPECT_EQ(TestClient::FirstRecordFields(owner.Login("device-0001", "n"))[5], "700");
}

// Sends each paying command twice with identical bytes, as a retry after a lost answer would.
TEST_F(HttpGame, ReplayedRequestsPayNothingMore) {
    TestClient client = SignIn("device-0001");
    const std::string id = client.UserId();
    const auto mails = client.Send("getmaillist", {{"UserID", id}});
    ASSERT_TRUE(mails);
    // Field 6 of a mail record is its id. The std::string keeps a copy that does not depend on the
    // pieces split from the payload.
    const std::string welcome =
        std::string(protocol::SplitFields(protocol::SplitRecords(mails->payload)[0])[6]);

    // The very same bodies, posted twice each.
    for (const protocol::Record& record : {
             // The order matters for the total checked in the loop: the buy leaves 950, the video
             // makes it 980, and the mail of 100 brings it to 1080.
             protocol::Record{{"select", "buyitem"}, {"UserID", id}, {"BuyItemIndex", "11"}},
             protocol::Record{{"select", "adsreward"}, {"UserID", id}},
             protocol::Record{
                 {"select", "getmailboxreward"}, {"UserID", id}, {"MailUniqueIndexArray", welcome}},
         }) {
        protocol::Record signed_ = record;
        // The login fields are added by hand because the encoded body is posted directly instead
        // of going through Send.
        signed_.Set("UserIDLoginKey", client.UserId());
        signed_.Set("LoginKey", client.LoginKey());
        // Encoded once and posted twice. Encoding again for the second post would not guarantee
        // the same bytes.
        const std::string body = client.EncodeBody(signed_);
        const auto first = client.Post(body);
        const auto second = client.Post(body);
        ASSERT_TRUE(first.Ok() && second.Ok());
        const auto a = protocol::SplitAnswerLine(client.Decipher(first.body).value_or(""));
        const auto b = protocol::SplitAnswerLine(client.Decipher(second.body).value_or(""));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->result, "1") << record.Entries()[0].second;
        // A replayed mail claim pays none ("0" paid now) and names the mail again, so that
        // a client whose first answer was lost ends as it would have.
        EXPECT_TRUE(b->result != "1" || b->payload == "0`1080`" + welcome + "`&")
            << record.Entries()[0].second << ": " << b->result << " " << b->payload;
    }
    EXPECT_EQ(TestClient::FirstRecordFields(client.Login("device-0001", "n"))[5],
              "1080");  // 1000 - 50 + 30 + 100, once each
}

// Costume ids must not be handed out again after a delete, or a late retry of that delete would
// remove a costume saved since.
TEST_F(HttpGame, AReplayedDeleteCannotHitANewerCostumeAndBadNamesAreRefused) {
    TestClient client = SignIn("device-0004");
    const std::string id = client.UserId();
    // Returns the id the server gave the new costume, field 1 of the answer. A refused save with a
    // shorter answer makes at() throw, which fails the test here and not at a later comparison.
    auto save = [&](const char* costume) {
        return TestClient::FirstRecordFields(
                   client.Send("savecostume", {{"UserID", id}, {"CostumeIndex", costume}}))
            .at(1);
    };
    // The costumes below wear item 10, and a save is refused while an item in it is not owned.
    ASSERT_EQ(TestClient::FirstRecordFields(client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}}))
                  .size(),
              2u);
    const std::string first = save("0,10,-1");
    const std::string older = save("0,10");
    // Kept as one value, so that both deletes are the same request.
    const servertest::Fields remove = {{"UserID", id}, {"DeleteCostumeIndex", older}};
    EXPECT_EQ(client.Send("deletecostume", remove)->result, "1");
    const std::string newer = save("0,10,853");
    EXPECT_NE(newer, older);
    // The same delete again, as a lost answer's retry sends it: the newer costume stays.
    EXPECT_EQ(client.Send("deletecostume", remove)->result, "0");
    const auto info = client.Send("getcharinfo", {{"UserID", id}});
    ASSERT_TRUE(info);
    // Records come oldest first, each as id and costume. The deleted one is gone and the other two
    // are unchanged.
    EXPECT_EQ(info->payload, first + "`0,10,-1&" + newer + "`0,10,853&");

    // In turn: a leading space, a right-to-left override at the end, a zero-width space alone, and
    // a filtered word in capitals.
    for (const char* name : {" Anna", "Anna\xE2\x80\xAE", "\xE2\x80\x8B", "MYBADWORD"}) {
        EXPECT_EQ(client.Send("changenickname", {{"UserID", id}, {"NickName", name}})->result, "0") << name;
    }
}

TEST_F(HttpGame, AMailPastTheJewelCapStaysAndTheAnswerSaysSo) {
    // Needs a lower cap than the fixture's server has, so a second server runs on the same tables
    // with its own economy.
    servertest::TestServerOptions options;
    options.gameTables = m_Tables.Path() + "/client/GameTable";
    options.economyJson = "\"starting_jewels\":1000,\"welcome_mail_jewels\":100,\"max_jewels\":1050";
    TestServer capped(options);
    ASSERT_TRUE(capped.Start()) << capped.Error() << capped.Log();
    TestClient client = capped.Client();
    ASSERT_TRUE(client.Login("device-0005", "Capped"));
    const std::string id = client.UserId();
    const std::string mail =
        TestClient::FirstRecordFields(client.Send("getmaillist", {{"UserID", id}})).at(6);
    // 1000 + 100 = 1100 would pass the cap of 1050. The mail is refused whole and not paid in part
    // up to the cap.
    const auto refused = client.Send("getmailboxreward", {{"UserID", id}, {"MailUniqueIndexArray", mail}});
    ASSERT_TRUE(refused) << client.LastError();
    // The refusal comes under its own command name with a text for the player, not as a result of
    // "0".
    EXPECT_EQ(refused->command, "error");
    EXPECT_FALSE(refused->payload.empty());
    EXPECT_EQ(TestClient::FirstRecordFields(client.Send("getmaillist", {{"UserID", id}})).at(6),
              mail);  // still there, unpaid
    // Spending 300 makes room: 700 + 100 = 800 is under the cap, so the claim refused before can
    // now go through.
    EXPECT_EQ(
        TestClient::FirstRecordFields(client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}})).at(1),
        "700");
    // With room again the same mail pays once.
    const auto paid = client.Send("getmailboxreward", {{"UserID", id}, {"MailUniqueIndexArray", mail}});
    EXPECT_EQ(TestClient::FirstRecordFields(paid).at(1), "800");
}

// Changes the account in several ways, restarts the server and reads everything back. Each change
// must be stored by the time its "1" is sent.
TEST_F(HttpGame, ARestartedServerHasEveryAcknowledgedState) {
    std::string friendCode;
    {
        TestClient friendClient = SignIn("device-friend");
        // Field 2 of the login answer is the account's own friend code. The inner scope ends this
        // client once the code is copied out.
        friendCode = TestClient::FirstRecordFields(friendClient.Login("device-friend", "n"))[2];
    }
    TestClient client = SignIn("device-0001");
    const std::string id = client.UserId();
    // Each step is fatal on failure, because only a change the server has acknowledged is expected
    // to survive.
    ASSERT_EQ(client.Send("buyitem", {{"UserID", id}, {"BuyItemIndex", "10"}})->result, "1");
    ASSERT_EQ(client.Send("savecostume", {{"UserID", id}, {"CostumeIndex", "0,10"}})->result, "1");
    ASSERT_EQ(client.Send("changenickname", {{"UserID", id}, {"NickName", "Anna"}})->result, "1");
    ASSERT_EQ(client.Send("inputbirth", {{"UserID", id}, {"BirthYear", "2001"}, {"BirthMonth", "2"}})->result,
              "1");
    ASSERT_EQ(client.Send("recomfriend", {{"UserID", id}, {"RecomCode", friendCode}})->result, "1");
    const std::string key = client.LoginKey();

    ASSERT_TRUE(m_Server->Restart()) << m_Server->Error();
    TestClient after = m_Server->Client();
    // Uses the id and key from before the restart. A sign-in here would create a new key and hide
    // a lost session.
    after.SetLogin(id, key);  // the session survives too
    const auto costumes = after.Send("getcharinfo", {{"UserID", id}});
    ASSERT_TRUE(costumes);
    ASSERT_EQ(costumes->result, "1");
    EXPECT_EQ(std::string(protocol::SplitFields(protocol::SplitRecords(costumes->payload).at(0))[1]), "0,10");
    const auto mails = after.Send("getmaillist", {{"UserID", id}});
    EXPECT_EQ(protocol::SplitRecords(mails->payload).size(), 2u);  // welcome and the friend-code mail
    // "5" means a friend code was already used, so that fact is stored as well as the mail it
    // caused.
    EXPECT_EQ(after.Send("recomfriend", {{"UserID", id}, {"RecomCode", friendCode}})->result, "5");
    const auto f = TestClient::FirstRecordFields(after.Login("device-0001", "n"));
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[0], "Anna");
    // 1000 - 300. The two mails are still unclaimed, so their jewels are not in the total.
    EXPECT_EQ(f[5], "700");
    // One flag for each item slot in table order. The second one is the dress bought above; the
    // other three set flags are items owned from the start.
    EXPECT_EQ(f[6], "1,1,0,0,0,0,0,1,0,1");
    EXPECT_EQ(f[17], "2001");
}

// The ban is made through the admin command while the server runs, so the server must notice it
// without a restart or a new sign-in.
TEST_F(HttpGame, TheOperatorsBanReachesTheRunningServer) {
    TestClient client = SignIn("device-0001");
    std::string output;
    // The words after the id are joined with a space and become the reason the player is shown.
    ASSERT_EQ(m_Server->Admin({"ban", client.UserId(), "bad", "language"}, &output), 0) << output;
    const auto answer = client.Send("getmaillist", {{"UserID", client.UserId()}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->command, "banuser");
    EXPECT_EQ(answer->payload, "bad language");
    // Signing in again does not get round the ban, although it would otherwise give a fresh key.
    EXPECT_EQ(client.Login("device-0001", "n")->command, "banuser");
}

}  // namespace
