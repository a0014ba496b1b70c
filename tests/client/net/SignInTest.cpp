// The title screen through sign-in to the dressing room, frame by frame,
// against a scripted server link.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/GUI_IDManager.h"
#include "client/net/DeviceID.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "client/net/UserData.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/client/net/NetFixture.h"

namespace stylist::test {
namespace {

using ::testing::IsEmpty;

// Each test builds its own NetClient, runs it a counted number of frames, presses a button or
// hands client.http an answer, and then reads the outcome from Main's static pointers, the id
// manager and the recorded requests. Presses and answers are followed by at least one frame before
// their effects are checked. The posted JSON, the state and the visible panels are checked
// together, so a change in order or timing shows up here. Both lookup helpers turn a missing
// widget into an ordinary value, which makes a comparison fail instead of dereferencing null.
bool Shown(int id) {
    engine::Node* node = GUI_IDManager::FindInID<engine::Node>(id);
    return node != nullptr && node->ActiveInHierarchy();
}

// A missing label reads as "<no label>", which keeps it distinct from a label whose text is empty.
std::string LabelText(int id) {
    auto* label = GUI_IDManager::FindInID<engine::Label>(id);
    return label != nullptr ? label->Text() : "<no label>";
}

TEST(SignIn, TitleMusicThenLoginWindowOnTheNextFrame) {
    NetClient client;
    // Frames are run one at a time because the order is the subject: sounds are requested on the
    // first, and the login window appears only on the second.
    client.Frames(1);
    EXPECT_FALSE(client.audio->Requests().empty()) << "the title sounds play on the first pass";
    EXPECT_FALSE(Main::m_LoginWindow->m_isVisible);
    EXPECT_FALSE(Main::m_GoldPanel->m_isVisible);
    EXPECT_EQ(client.State(), GAMEROOMSTATE::TITLE);

    client.Frames(1);
    EXPECT_TRUE(Main::m_LoginWindow->m_isVisible);
    EXPECT_TRUE(Shown(LoginWindow::kMainPanelId));
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Sprite>(LoginWindow::kTitleSpriteId)->m_SpriteName,
              "title_kor");
    // The title screen shows the device id, the guest account key, from the
    // frame after it opens (its label starts with the window).
    client.Frames(1);
    auto* deviceId = client.scene->UiRoot()->GetComponentInChildren<DeviceID>(true);
    ASSERT_NE(deviceId, nullptr);
    ASSERT_NE(deviceId->m_IDLabel, nullptr);
    EXPECT_EQ(deviceId->m_IDLabel->Text(), kTestDevice);
}

TEST(SignIn, TitlePictureFollowsTheSystemLanguage) {
    // Only "ko" selects the Korean picture; "ja" stands for a language with no picture of its own
    // and gets the English one. The first element spells out std::pair, which gives the bare
    // braces after it their type.
    for (const auto& [language, sprite] :
         {std::pair{"ko", "title_kor"}, {"en", "title_eng"}, {"ja", "title_eng"}}) {
        NetClient client(NetClient::Options::Language(language));
        client.ToTitle();
        EXPECT_EQ(GUI_IDManager::FindInID<engine::Sprite>(LoginWindow::kTitleSpriteId)->m_SpriteName, sprite)
            << language;
    }
}

TEST(SignIn, GuestPressSendsLoginAndTheAnswerOpensTheDressingRoomOneSecondLater) {
    NetClient client;
    client.ToTitle();
    client.PressGuest();
    EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN);
    // The expected name is "NoName" followed by the first four characters of the device id: "dev-"
    // out of "dev-4242-abcd".
    EXPECT_EQ(Main::m_UserData->m_NickName, "NoNamedev-");

    client.Frames(1);
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(client.http->AllPosted().size(), 1u);
    const auto& posted = client.http->AllPosted()[0];
    EXPECT_EQ(posted.url, kTestUrl);
    EXPECT_EQ(posted.field, "data");
    EXPECT_EQ(posted.timeoutSeconds, 15.0);
    // The whole text is compared, so the order of the fields counts as well as their values.
    // Before any sign-in the session fields carry an empty UserIDLoginKey and a LoginKey of "-1".
    EXPECT_EQ(posted.json,
              "{\"select\":\"login\",\"GoogleID\":\"dev-4242-abcd\",\"GoogleUserNickName\":\"NoNamedev-\","
              "\"UserNickName\":\"NoNamedev-\",\"UserIDLoginKey\":\"\",\"LoginKey\":\"-1\"}");
    EXPECT_TRUE(client.Link().isSending());
    EXPECT_TRUE(Shown(PHPServerLayer::kLoadingPanelId));

    client.Frames(3);  // no answer yet: the machine waits in LOGIN
    EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN);
    EXPECT_TRUE(Main::m_LoginWindow->m_isVisible);

    ASSERT_TRUE(client.http->Answer(LoginAnswer()));
    client.Frames(1);
    EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
    EXPECT_FALSE(Main::m_LoginWindow->m_isVisible);
    EXPECT_EQ(Main::m_UserData->m_NickName, "Mina");
    EXPECT_EQ(Main::m_UserData->m_ID, "acc-77");
    EXPECT_EQ(Main::m_UserData->iLoginKey, 31337);
    EXPECT_EQ(LabelText(GoldPanel::kNickNameLabelId), "Mina");
    EXPECT_EQ(LabelText(GoldPanel::kJewelLabelId), "1,500");

    // The saved-costume request went out at once with the new keys.
    ASSERT_EQ(client.http->AllPosted().size(), 2u);
    // Both session fields now come from the login answer: the account id acc-77 is sent again as
    // UserIDLoginKey, and iLoginKey 31337 replaces the "-1" of the first request.
    EXPECT_EQ(client.http->JsonOf(1),
              "{\"select\":\"getcharinfo\",\"UserID\":\"acc-77\",\"UserIDLoginKey\":\"acc-77\",\"LoginKey\":"
              "\"31337\"}");
    EXPECT_TRUE(Shown(PHPServerLayer::kLoadingPanelId));
    ASSERT_TRUE(client.http->Answer("getcharinfo?1&"));

    // The counts straddle the one-second wait: after 27 frames the panel must still be hidden, and
    // after 27 + 5 = 32 it must be open. The gap leaves room for rounding in the frame time. The
    // state has been SELECTCHAR throughout, so only the panel is delayed.
    client.Frames(27);
    EXPECT_FALSE(Main::m_GoldPanel->m_isVisible) << "not before one second has passed";
    EXPECT_FALSE(Shown(PHPServerLayer::kLoadingPanelId));
    client.Frames(5);
    EXPECT_TRUE(Main::m_GoldPanel->m_isVisible);
    EXPECT_TRUE(Shown(GoldPanel::kMainPanelId));
    EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR);
}

TEST(SignIn, AnswerFieldsFillUserDataAndTheClock) {
    NetClient client;
    // Starting from the fixture's full record and replacing single fields keeps the record's
    // length and order valid. Positions 5, 9 and 10 come back below as the jewel total, the job
    // index and the job's end time.
    std::vector<std::string> fields = LoginFields();
    fields[5] = "4000000000";  // beyond 32 bits
    fields[9] = "3";
    fields[10] = "2000000000";
    client.SignIn(LoginAnswer(fields));
    const UserData& user = *Main::m_UserData;
    EXPECT_EQ(user.m_RecomCode, 5150);
    EXPECT_EQ(user.m_SecurityCode, "sec");
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so passing it through an
    // int anywhere between the answer and the label would break this check or the label check
    // below.
    EXPECT_EQ(user.m_HaveJewel, 4000000000LL);
    EXPECT_EQ(user.m_AlbaIndex, 3);
    EXPECT_EQ(user.m_AlbaEndTime, 2000000000LL);
    // The server clock moves on with the frames run during sign-in, so it is compared within a
    // second instead of exactly.
    EXPECT_NEAR(Main::m_ServerTime, 1700000000.5, 1.0);
    EXPECT_EQ(user.m_ContestRewardIndex, 12);
    EXPECT_EQ(user.m_TodayAlbaCnt, 3);
    EXPECT_EQ(user.m_UploadLockEndTime, 1700000100);
    EXPECT_EQ(user.m_VoteLockEndTime, 1700000200);
    EXPECT_EQ(user.m_BirthYear, 2001);
    EXPECT_EQ(user.m_BirthMonth, 7);
    EXPECT_EQ(LabelText(GoldPanel::kJewelLabelId), "4,000,000,000");
    // The fixed labels took the text table's words after sign-in.
    EXPECT_FALSE(LabelText(20070).empty());
}

TEST(SignIn, FailedAnswerStaysInLoginAndASecondPressSendsAgain) {
    // Four ways to fail: two refusing results, a success result with no record to sign in with,
    // and an unlisted result that carries fields. All must end alike, with no message and no
    // change of state.
    for (const char* answer : {"login?0&", "login?2&", "login?1&", "login?9&x`y&"}) {
        NetClient client;
        client.ToTitle();
        client.PressGuest();
        client.Frames(1);
        ASSERT_TRUE(client.http->Answer(answer));
        // More frames than the answer needs, so that a late change of state would also be caught.
        client.Frames(3);
        EXPECT_EQ(client.State(), GAMEROOMSTATE::LOGIN) << answer;
        EXPECT_TRUE(Main::m_LoginWindow->m_isVisible) << answer;
        EXPECT_THAT(client.Messages(), IsEmpty()) << answer;
        EXPECT_FALSE(client.Link().isSending());

        // The second press works from LOGIN, not only from TITLE. It relies on the link having
        // been released by the failed answer.
        client.PressGuest();
        client.Frames(1);
        EXPECT_EQ(client.http->Commands(), (std::vector<std::string>{"login", "login"})) << answer;
    }
}

TEST(SignIn, VersionAbove81AsksForAnUpdateAndSkipsTheCostumeRequest) {
    struct Case {
        const char* version;
        bool update;
    };
    // The version is compared as a decimal number: 8.09 is below 8.1 and passes, whereas a
    // part-by-part comparison would rank 09 above 1. The boundary 8.1 itself already asks for the
    // update.
    for (const Case& c : {Case{"8.09", false}, Case{"8", false}, Case{"8.1", true}, Case{"8.2", true}}) {
        NetClient client;
        std::vector<std::string> fields = LoginFields();
        fields[14] = c.version;
        client.SignIn(LoginAnswer(fields));
        const auto messages = client.Messages();
        // The emptiness test comes first so that messages[0] is read only when there is a message.
        const bool asked = !messages.empty() && messages[0].type == GameMessageType::UpdateApp &&
                           messages[0].text == "Please update the app.";
        EXPECT_EQ(asked, c.update) << c.version;
        const std::vector<std::string> expected =
            c.update ? std::vector<std::string>{"login"} : std::vector<std::string>{"login", "getcharinfo"};
        EXPECT_EQ(client.http->Commands(), expected) << c.version;
        // The dressing room opens behind the update message all the same.
        EXPECT_EQ(client.State(), GAMEROOMSTATE::SELECTCHAR) << c.version;
    }
}

TEST(SignIn, RequestsIssuedWhileTheLinkIsBusyAreAllSentInTurn) {
    NetClient client;
    client.SignIn();  // getcharinfo is in flight now
    PHPServerLayer& link = client.Link();
    const std::string id = Main::m_UserData->m_ID;
    // Both requests are started while getcharinfo is unanswered, so they have to wait. The count
    // stays at 2, login and getcharinfo, until that answer arrives.
    link.StartStep(link.Request("contestranking", protocol::Record{{"UserID", id}}));
    link.StartStep(link.Request("getmaillist", protocol::Record{{"UserID", id}}));
    client.Frames(6);
    EXPECT_EQ(client.http->AllPosted().size(), 2u) << "nothing is sent while the link is busy";

    ASSERT_TRUE(client.http->Answer("getcharinfo?1&"));
    client.Frames(6);
    ASSERT_EQ(client.http->AllPosted().size(), 3u);
    EXPECT_EQ(client.http->OpenCount(), 1u) << "one request in flight at a time";
    ASSERT_TRUE(client.http->Answer("contestranking?2&"));
    client.Frames(6);
    ASSERT_EQ(client.http->AllPosted().size(), 4u);
    ASSERT_TRUE(client.http->Answer("getmaillist?2&"));
    client.Frames(1);
    auto commands = client.http->Commands();
    // The first two commands have a fixed order and stay in place; only the two that waited are
    // sorted, so this comparison does not depend on which of them went first. The size check of 4
    // above keeps begin() + 2 within the list.
    std::sort(commands.begin() + 2, commands.end());
    EXPECT_EQ(commands, (std::vector<std::string>{"login", "getcharinfo", "contestranking", "getmaillist"}));
    EXPECT_FALSE(link.isSending());
}

}  // namespace
}  // namespace stylist::test
