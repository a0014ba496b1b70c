// The dispatcher's special answers and the link's failures: timeouts,
// transport errors, answers that do not decipher, records that do not read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "tables/ErrorList.h"
#include "tests/client/net/NetFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives a headless client into one open request, ends that exchange in a chosen way, and checks
// what reaches the player, the log and the user data. Each test builds its own client, since the
// state it inspects hangs off the static members of Main. An answer is queued on the scripted link
// first and takes effect in the next frame, so every check comes after a Frames call. Timeouts run
// on the hand-moved wall clock instead of on frames.
constexpr const char* kKorFailure = "연결에 실패했어요. 잠시 후에 다시 시도해 주세요.";
constexpr const char* kEngFailure = "The connection failed. Please try again.";

// A missing panel counts as not shown, and a panel under an inactive parent does too, because the
// whole chain of parents is asked.
bool LoadingShown() {
    engine::Node* node = GUI_IDManager::FindInID<engine::Node>(PHPServerLayer::kLoadingPanelId);
    return node != nullptr && node->ActiveInHierarchy();
}

// Presses the guest button and leaves the sign-in request in flight.
void StartSignIn(NetClient& client) {
    client.ToTitle();
    client.PressGuest();
    client.Frames(1);
    // A failed ASSERT leaves just this helper, not the calling test; it makes sure that the next
    // scripted answer has exactly one open post to land on.
    ASSERT_EQ(client.http->OpenCount(), 1u);
}

TEST(Dispatch, SpecialAnswersReplaceTheRequestsOwnAnswer) {
    struct Case {
        const char* line;
        GameMessageType type;
        const char* text;
    };
    // The first '?' ends the command and the first '&' after it ends the result; the rest is text.
    // So "error?0&text & more?" shows "text & more?" with its own '&' and '?' intact, and an empty
    // text still produces a message.
    const Case cases[] = {
        {"error?1&Server busy", GameMessageType::NorMessage, "Server busy"},
        {"error?0&text & more?", GameMessageType::NorMessage, "text & more?"},
        {"error?77&", GameMessageType::NorMessage, ""},
        {"banuser?1&2030-01-01", GameMessageType::ExitApp, "ban user  .2030-01-01"},
        {"hackbantime?1&whatever", GameMessageType::ExitApp, "hack detected"},
        {"keyerror?0&", GameMessageType::ExitApp, "중복로그인"},
    };
    for (const Case& c : cases) {
        NetClient client;
        StartSignIn(client);
        ASSERT_TRUE(client.http->Answer(c.line));
        client.Frames(1);
        const auto messages = client.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.line;
        EXPECT_EQ(messages[0].type, c.type) << c.line;
        EXPECT_EQ(messages[0].text, c.text) << c.line;
        // The open request was a sign-in, yet its answer carried another command, so the client
        // must stay on the login screen with no user ID stored.
        EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN) << c.line;
        EXPECT_THAT(Main::m_UserData->m_ID, IsEmpty()) << c.line;
    }
}

TEST(Dispatch, BanMessageOkEndsTheApplication) {
    NetClient client;
    StartSignIn(client);
    ASSERT_TRUE(client.http->Answer("banuser?1&"));
    // One frame dispatches the answer; by the end of the second the message box must be open,
    // since ClickYes acts on the shown box.
    client.Frames(2);
    ASSERT_TRUE(Main::m_MessageBoxManager->isShow);
    Main::m_MessageBoxManager->ClickYes();
    EXPECT_TRUE(client.appControl->QuitRequested());
}

TEST(Dispatch, MalformedHeadsAreDroppedAndUnknownCommandsLogged) {
    struct Case {
        const char* line;
        const char* logged;  // a piece of the debug line, or empty
    };
    // The first three heads break the form command?result&payload: no '&', a second '?' before the
    // '&', and no '?' at all. The last two are well formed but find nobody to handle them.
    const Case cases[] = {
        {"login?1", "answer dropped"},
        {"login?1?2&Mina`x&", "answer dropped"},
        {"login1&Mina&", "answer dropped"},
        {"nosuchcommand?1&a`b&", "unknown command \"nosuchcommand\""},
        {"buyitem?1&1`2&", "no handler registered for \"buyitem\""},
    };
    for (const Case& c : cases) {
        NetClient client;
        // An empty function takes the place of the handler, so "buyitem" remains a known command
        // but has nothing to call. That gives a different log line from an unknown command.
        client.Link().SetAnswerHandler("buyitem", {});
        StartSignIn(client);
        base::ScopedLogCapture log;
        ASSERT_TRUE(client.http->Answer(c.line));
        client.Frames(1);
        EXPECT_THAT(client.Messages(), IsEmpty()) << c.line;
        EXPECT_THAT(log.Text(), HasSubstr(c.logged)) << c.line;
        EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN) << c.line;
        // Even an answer that is dropped completes its exchange; if the link stayed busy, the
        // player could not send anything again.
        EXPECT_FALSE(client.Link().isSending()) << c.line;
    }
}

TEST(Dispatch, RegisteredHandlerGetsResultAndPayload) {
    NetClient client;
    std::string seen;
    client.Link().SetAnswerHandler("contestranking",
                                   [&](const std::string& r, const std::string& t) { seen = r + "|" + t; });
    client.Frames(1);
    client.Link().StartStep(client.Link().Request("contestranking", protocol::Record{{"UserID", ""}}));
    // The result is "1", and everything after the first '&' must arrive uncut: the handler gets
    // the backtick, the later '&' and '?' and the closing '&' as they were sent.
    ASSERT_TRUE(client.http->Answer("contestranking?1&a`b&c?d&"));
    client.Frames(1);
    EXPECT_EQ(seen, "1|a`b&c?d&");
}

TEST(LinkFailure, TimeoutFreesTheLinkEndsTheStepAndTellsThePlayer) {
    NetClient client(NetClient::Options::Settings("\"request_timeout_seconds\":3"));
    StartSignIn(client);
    EXPECT_EQ(client.http->AllPosted()[0].timeoutSeconds, 3.0);
    // 2.9 s is still inside the 3 s limit. The frames that follow do not move this clock, so the
    // request must remain open however many are run.
    client.wallClock += 2.9;
    client.Frames(2);
    EXPECT_TRUE(client.Link().isSending());
    EXPECT_TRUE(LoadingShown());

    // Now 3.1 s have passed since the request went out, and the next frame has to notice it,
    // cancel the post and free the link.
    client.wallClock += 0.2;
    client.Frames(1);
    EXPECT_FALSE(client.Link().isSending());
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(client.http->AllPosted()[0].cancelled);
    const auto messages = client.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, GameMessageType::NorMessage);
    EXPECT_EQ(messages[0].text, kKorFailure) << "the text table is not loaded before sign-in";
    EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN);

    // The machine is not stuck: a second press signs in.
    client.PressGuest();
    client.Frames(1);
    // The cancelled first post counts as finished, so this answer goes to the second press's
    // request.
    ASSERT_TRUE(client.http->Answer(LoginAnswer()));
    client.Frames(1);
    EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
}

TEST(LinkFailure, UnreadableOrFailedExchangesDispatchNothing) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHttp&)> finish;
    };
    const Case cases[] = {
        {"transport", [](ScriptedHttp& h) { h.FailTransport(); }},
        {"empty body", [](ScriptedHttp& h) { h.AnswerBody(""); }},
        {"not base64", [](ScriptedHttp& h) { h.AnswerBody("<html>502 Bad Gateway</html>", 502); }},
        {"other key",
         [](ScriptedHttp& h) {
             // The body is proper Base64 of a real sign-in answer, but enciphered under a
             // different key, so the failure arises in deciphering and not in the text form.
             ScriptedHttp other("ffffffffffffffffffffffffffffffff");
             h.AnswerBody(other.Encipher(LoginAnswer()));
         }},
    };
    for (const Case& c : cases) {
        NetClient client(NetClient::Options::Language("en"));
        StartSignIn(client);
        c.finish(*client.http);
        client.Frames(1);
        EXPECT_FALSE(client.Link().isSending()) << c.name;
        EXPECT_FALSE(LoadingShown()) << c.name;
        EXPECT_THAT(Main::m_UserData->m_ID, IsEmpty()) << c.name;
        EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN) << c.name;
        const auto messages = client.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].text, kEngFailure) << c.name;
        // Each kind of failure counts once and gives one message, so no case may be reported both
        // as a failed exchange and as a bad answer.
        EXPECT_EQ(client.Link().m_FailedExchanges, 1) << c.name;
    }
}

TEST(LinkFailure, AnErrorStatusWithAReadableAnswerIsDispatched) {
    NetClient client;
    StartSignIn(client);
    // The body decides, not the HTTP status: with status 500 the enciphered line still deciphers,
    // so it is dispatched and not counted as failed.
    ASSERT_TRUE(client.http->Answer("error?0&maintenance", 500));
    client.Frames(1);
    const auto messages = client.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "maintenance");
    EXPECT_EQ(client.Link().m_FailedExchanges, 0);
}

TEST(LinkFailure, AfterSignInTheFailureTextComesFromTheTextTable) {
    NetClient client(NetClient::Options::Language("en"));
    client.SignIn();
    // SignIn ends with the frame that handles the sign-in answer and sends the next request, so
    // that request is now the oldest open one.
    ASSERT_TRUE(client.http->FailTransport());  // the costume request
    client.Frames(1);
    const auto messages = client.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kEngFailure);
    EXPECT_EQ(Main::m_ErrorList->GetErrorText(PHPServerLayer::kNetworkErrorCode), kEngFailure);
}

TEST(LinkFailure, WithoutAnAddressNothingIsSentAndThePlayerIsTold) {
    NetClient client(NetClient::Options::NoUrl());
    client.ToTitle();
    client.PressGuest();
    client.Frames(1);
    EXPECT_THAT(client.http->AllPosted(), IsEmpty());
    EXPECT_EQ(client.Messages().size(), 1u);
    EXPECT_FALSE(client.Link().isSending());
}

TEST(AnswerRecords, ShortOrNonNumericRecordsAreSkippedAndTheOthersHandled) {
    std::vector<std::string> bad = LoginFields();
    // Ten fields remain, numbers 0 to 9, so the first one missing is field 10, as the log check
    // expects. The short record comes first in the payload to show that reading goes on to the
    // next.
    bad.resize(10);
    std::vector<std::string> good = LoginFields();
    good[0] = "Second";
    protocol::PayloadBuilder payload;
    payload.Record(std::span<const std::string>(bad)).Record(std::span<const std::string>(good));
    {
        NetClient client;
        base::ScopedLogCapture log;
        client.SignIn(protocol::BuildAnswerLine("login", "1", payload.Text()));
        EXPECT_EQ(Main::m_UserData->m_NickName, "Second");
        EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
        EXPECT_THAT(log.Text(), HasSubstr("record skipped, field 10 missing"));
    }
    // These positions hold numbers in LoginFields, for example "5150" in field 2 and "7" in field
    // 18.
    for (int field : {2, 4, 5, 11, 14, 18}) {
        std::vector<std::string> fields = LoginFields();
        fields[static_cast<std::size_t>(field)] = "12x";
        NetClient client;
        base::ScopedLogCapture log;
        client.SignIn(LoginAnswer(fields));
        EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN) << field;
        EXPECT_THAT(Main::m_UserData->m_ID, IsEmpty()) << field;
        // Field 5 reads well when field 18 is the bad one, yet nothing may be stored: a record is
        // taken over whole or not at all.
        EXPECT_EQ(Main::m_UserData->m_HaveJewel, 0) << field;
        EXPECT_THAT(log.Text(), HasSubstr("field " + std::to_string(field)));
    }
}

}  // namespace
}  // namespace stylist::test
