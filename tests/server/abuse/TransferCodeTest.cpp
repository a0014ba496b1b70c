// Account transfer codes against the real server: a code moves its account
// to a new device once, while valid, and the old device is signed out; wrong
// codes are slowed down per address like wrong login keys.

#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <future>
#include <regex>

#include "tests/server/abuse/AbuseFixture.h"

namespace abusetest {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::HasSubstr;
using ::testing::Le;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

class TransferCodeTest : public AbuseTest {
  protected:
    void SetUp() override {
        servertest::TestServerOptions options;
        options.ioThreads = 2;
        options.extraJson = "\"key_failures_before_delay\":3,\"key_failure_delay_seconds\":1";
        StartServer(options);
    }

    // Signs a device in; its client holds the session.
    TestClient Device(const std::string& googleId, const std::string& source = "127.0.0.3") {
        TestClient client = ClientFrom(source);
        EXPECT_THAT(Line(client.Login(googleId, "NoName" + googleId.substr(0, 4)), client),
                    StartsWith("login?1&"));
        return client;
    }

    // The code and its end (server seconds) the signed-in device is given.
    std::pair<std::string, long long> IssueCode(TestClient& device) {
        const auto answer = device.Send("gettransfercode", {{"UserID", device.UserId()}});
        const std::vector<std::string> fields = TestClient::FirstRecordFields(answer);
        EXPECT_THAT(Line(answer, device), StartsWith("gettransfercode?1&"));
        if (fields.size() != 2) return {"", 0};
        return {fields[0], std::stoll(fields[1])};
    }

    // usetransfercode as the title screen of `device` sends it: no session.
    std::optional<protocol::AnswerLine> UseCode(TestClient& device, const std::string& googleId,
                                                const std::string& code) {
        device.SetLogin("", "-1");
        return device.Send("usetransfercode", {{"GoogleID", googleId}, {"TransferCode", code}});
    }

    // One statement on the server's database beside the running server.
    void Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_Server->DatabasePath().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

TEST_F(TransferCodeTest, ACodeMovesTheAccountOnceAndTheOldDeviceStartsAfresh) {
    TestClient oldPhone = Device("old-phone");
    const std::string accountId = oldPhone.UserId();
    ASSERT_THAT(
        Line(oldPhone.Send("changenickname", {{"UserID", accountId}, {"NickName", "Mina"}}), oldPhone),
        StartsWith("changenickname?1&"));
    const auto [code, expires] = IssueCode(oldPhone);
    EXPECT_THAT(code, MatchesRegex("[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{12}"));
    const long long now = std::time(nullptr);
    EXPECT_THAT(expires, AllOf(Ge(now + 86400 - 5), Le(now + 86400 + 5)));
    // Only the hash is kept: the code itself is nowhere in the database.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM transfer_codes WHERE code_hash = '" + Sha256Hex(code) + "'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM transfer_codes WHERE code_hash = '" + code + "'"), 0);

    // Typed on the new phone's title, in lower case with blanks: the moved account's sign-in.
    TestClient newPhone = ClientFrom("127.0.0.4");
    std::string typed = code.substr(0, 4) + " " + code.substr(4, 4) + "-" + code.substr(8);
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto moved = UseCode(newPhone, "new-phone", typed);
    ASSERT_THAT(Line(moved, newPhone), StartsWith("usetransfercode?1&"));
    const std::vector<std::string> signIn = TestClient::FirstRecordFields(moved);
    ASSERT_THAT(signIn, SizeIs(19));
    EXPECT_EQ(signIn[0], "Mina");
    EXPECT_EQ(signIn[1], accountId);
    newPhone.SetLogin(signIn[1], signIn[4]);
    EXPECT_THAT(Line(newPhone.Send("getcharinfo", {{"UserID", accountId}}), newPhone),
                StartsWith("getcharinfo?1&"));

    // The old phone's session has ended, and the code is spent.
    EXPECT_THAT(Line(oldPhone.Send("getcharinfo", {{"UserID", accountId}}), oldPhone),
                StartsWith("keyerror?"));
    TestClient thirdPhone = ClientFrom("127.0.0.5");
    EXPECT_THAT(Line(UseCode(thirdPhone, "third-phone", code), thirdPhone),
                AllOf(StartsWith("usetransfercode?0&"), HasSubstr("already been used")));
    // The old phone's next sign-in makes a new guest; the new phone's signs in to the account.
    TestClient oldAgain = Device("old-phone");
    EXPECT_NE(oldAgain.UserId(), accountId);
    TestClient newAgain = Device("new-phone");
    EXPECT_EQ(newAgain.UserId(), accountId);
}

TEST_F(TransferCodeTest, ReplacedAndExpiredCodesAreRefusedWithTheReason) {
    TestClient oldPhone = Device("old-phone");
    const std::string replaced = IssueCode(oldPhone).first;
    const std::string live = IssueCode(oldPhone).first;
    ASSERT_NE(replaced, live);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM transfer_codes"), 1) << "one live code per account";
    TestClient newPhone = ClientFrom("127.0.0.4");
    EXPECT_THAT(Line(UseCode(newPhone, "new-phone", replaced), newPhone),
                AllOf(StartsWith("usetransfercode?0&"), HasSubstr("isn't right")));
    // A day later.
    Exec("UPDATE transfer_codes SET expires_at = expires_at - 86400");
    EXPECT_THAT(Line(UseCode(newPhone, "new-phone", live), newPhone),
                AllOf(StartsWith("usetransfercode?0&"), HasSubstr("has expired")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM accounts WHERE google_id = 'new-phone'"), 0);
    // Neither a malformed code nor a missing device id moves anything.
    EXPECT_THAT(Line(UseCode(newPhone, "new-phone", "0O1IL"), newPhone), StartsWith("usetransfercode?0&"));
    EXPECT_THAT(Line(UseCode(newPhone, "", live), newPhone), StartsWith("usetransfercode?0&"));
}

TEST_F(TransferCodeTest, ADeviceWithProgressIsRefusedAndAFreshOneIsMoved) {
    TestClient oldPhone = Device("old-phone");
    const std::string accountId = oldPhone.UserId();
    const std::string code = IssueCode(oldPhone).first;

    TestClient played = Device("played-phone", "127.0.0.4");
    ASSERT_THAT(Line(played.Send("adsreward", {{"UserID", played.UserId()}}), played),
                StartsWith("adsreward?1&"));
    EXPECT_THAT(Line(UseCode(played, "played-phone", code), played),
                AllOf(StartsWith("usetransfercode?0&"), HasSubstr("already has a game in progress")));
    // A device that only signed in once has nothing to lose: its guest is set aside.
    TestClient fresh = Device("fresh-phone", "127.0.0.5");
    const std::string freshId = fresh.UserId();
    const std::string freshKey = fresh.LoginKey();
    EXPECT_THAT(Line(UseCode(fresh, "fresh-phone", code), fresh), StartsWith("usetransfercode?1&"));
    fresh.SetLogin(freshId, freshKey);
    EXPECT_THAT(Line(fresh.Send("getcharinfo", {{"UserID", freshId}}), fresh), StartsWith("keyerror?"));
    EXPECT_EQ(Device("fresh-phone").UserId(), accountId);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM accounts WHERE id = " + freshId + " AND google_id LIKE '&%'"), 1);
}

TEST_F(TransferCodeTest, WrongCodesFromOneAddressAreAnsweredLateWhileARightOneGoesThrough) {
    TestClient oldPhone = Device("old-phone");
    const std::string code = IssueCode(oldPhone).first;
    std::string wrong = code;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    TestClient guesser = ClientFrom("127.0.0.2");
    auto guess = [&](const std::string& tried) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT(Line(UseCode(guesser, "guesser-phone", tried), guesser),
                    StartsWith("usetransfercode?0&"));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    guess(wrong);
    guess("NOT A CODE");  // malformed counts as wrong too
    guess(wrong);
    auto late = std::async(std::launch::async, [&] { return guess(wrong); });
    std::this_thread::sleep_for(200ms);
    TestClient owner = ClientFrom("127.0.0.3");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(Line(UseCode(owner, "new-phone", code), owner), StartsWith("usetransfercode?1&"));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.7)
        << "the right code from elsewhere is not held back";
    EXPECT_GE(late.get(), 0.9) << "the wrong code past the allowance waits";
    EXPECT_EQ(CountLogLines("transfer codes: 3 wrong keys in a minute"), 1);
    EXPECT_THAT(m_Server->Log(), Not(HasSubstr(code))) << "a code is never logged";
}

}  // namespace
}  // namespace abusetest
