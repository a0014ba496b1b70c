// The age window in the real scene with a scripted link: the year and month
// choosers of the layout, what is sent, and the server's answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/app/ScriptRunner.h"
#include "client/options/PauseWindow.h"
#include "client/profile/InputAgeWindow.h"
#include "client/profile/NumberChooser.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "tests/client/profile/ProfileFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

using test::ShownMessage;

// The tests open the age window in a built scene, set its year and month through labels, buttons
// or chooser values, press OK, and compare the posted record with what was shown. Scripted replies
// then decide whether the user's birth date changes and the window closes. Open runs a frame after
// opening because the choosers need it to start. A request is answered before the next one is
// expected, since the link carries one at a time.
class InputAgeWindowTest : public ::testing::Test {
  protected:
    InputAgeWindow& Window() { return *Main::m_InputAgeWindow; }
    engine::Node& Panel() { return *Window().m_MainPanel; }
    // False covers both a path that does not exist and a tap that did not succeed, so callers can
    // assert on the one result.
    bool Press(const std::string& path) {
        engine::Node* node = Panel().Find(path);
        return node != nullptr && m_Client.Tap(*node).ok;
    }
    // Opens the window and lets the choosers start.
    void Open() {
        Window().OpenWindow();
        m_Client.Frames(1);
    }
    // The value the last record sent for `key`.
    std::string Sent(const char* key) {
        for (const auto& [name, value] : m_Client.LastRecord())
            if (name == key) return value;
        // A missing key gives "(none)", which cannot be confused with a key sent with an empty
        // value.
        return "(none)";
    }

    test::ProfileClient m_Client;
};

TEST_F(InputAgeWindowTest, TheYearIsSentWithoutTheEarlierMark) {
    struct Case {
        const char* year;
        const char* month;
        const char* sentYear;
        const char* sentMonth;
    };
    // The mark is removed wherever it stands, not only in front: "19~80~" is sent as 1980.
    const Case cases[] = {
        {"~1980", "7", "1980", "7"},
        {"1980", "12", "1980", "12"},
        {"19~80~", "1", "1980", "1"},
    };
    Open();
    std::size_t posts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Window().m_YearLabel->SetText(c.year);
        Window().m_MonthLabel->SetText(c.month);
        ASSERT_TRUE(Press("OK"));
        m_Client.Frames(1);
        // The count grows by exactly one per case, so a press that sent twice or not at all is
        // caught in its own case.
        ASSERT_EQ(m_Client.Posted(), ++posts);
        EXPECT_THAT(m_Client.LastJson(), HasSubstr(R"("select":"inputbirth","UserID":"user-1","BirthYear")"));
        EXPECT_EQ(Sent("BirthYear"), c.sentYear);
        EXPECT_EQ(Sent("BirthMonth"), c.sentMonth);
        // Result 2 ends the request and leaves the window open, which lets the next case press OK
        // without opening it again.
        m_Client.Reply("inputbirth", "2");
    }
}

TEST_F(InputAgeWindowTest, ALabelWithoutANumberSendsNothing) {
    // One unusable label is enough to stop the whole request, even when the other is valid.
    // 99999999999 consists of digits only but is too large for an int.
    const std::pair<const char*, const char*> cases[] = {
        {"", "3"}, {"~", "3"}, {"1980", "May"}, {"1980", ""}, {"99999999999", "3"}};
    Open();
    for (const auto& [year, month] : cases) {
        Window().m_YearLabel->SetText(year);
        Window().m_MonthLabel->SetText(month);
        Window().ClickOkBtn();
        m_Client.Frames(1);
    }
    EXPECT_EQ(m_Client.Posted(), 0u);
}

TEST_F(InputAgeWindowTest, TheServersValuesAreKeptAndTheWindowCloses) {
    Open();
    Window().ClickOkBtn();
    m_Client.Frames(1);
    ASSERT_EQ(m_Client.Posted(), 1u);
    // After the leading 77 the record holds the year and then the month. The user data takes its
    // values from this answer, not from what the choosers showed.
    m_Client.Reply("inputbirth", "1", "77`1985`3&");
    EXPECT_EQ(m_Client.User().m_BirthYear, 1985);
    EXPECT_EQ(m_Client.User().m_BirthMonth, 3);
    EXPECT_FALSE(Window().m_isVisible);
    EXPECT_FALSE(Panel().ActiveInHierarchy());
    EXPECT_THAT(m_Client.Messages(), IsEmpty());
}

TEST_F(InputAgeWindowTest, RefusalAndBadRecordsChangeNothing) {
    // Known values that differ from those in the bad records below, so an accidental write would
    // be visible.
    m_Client.User().m_BirthYear = 2001;
    m_Client.User().m_BirthMonth = 7;
    Open();
    Window().ClickOkBtn();
    m_Client.Reply("inputbirth", "0");
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_EQ(m_Client.Messages(), (std::vector<ShownMessage>{{GameMessageType::NorMessage, ""}}));

    Window().ClickOkBtn();
    // Each record fails in its own way: the first has a year that is not a number, the second
    // lacks the month. Taking the second in part would leave 1990 as the year.
    m_Client.Reply("inputbirth", "1", "77`19x5`3&77`1990&");
    EXPECT_EQ(m_Client.User().m_BirthYear, 2001);
    EXPECT_EQ(m_Client.User().m_BirthMonth, 7);
}

TEST_F(InputAgeWindowTest, TheChoosersStepBetweenTheirEnds) {
    Open();
    EXPECT_EQ(Window().m_YearLabel->Text(), "2000");
    EXPECT_EQ(Window().m_MonthLabel->Text(), "1");
    ASSERT_TRUE(Press("Month/Prev"));
    EXPECT_EQ(Window().m_MonthLabel->Text(), "1") << "the lowest month holds";
    ASSERT_TRUE(Press("Month/Next"));
    EXPECT_EQ(Window().m_MonthLabel->Text(), "2");

    NumberChooser* year = Panel().Find("Year")->GetComponent<NumberChooser>();
    ASSERT_NE(year, nullptr);
    // One step above the lowest year, so the first Prev reaches the end and the second shows that
    // it holds there. The "~" belongs to the lowest year only.
    year->SetValue(year->m_Min + 1);
    ASSERT_TRUE(Press("Year/Prev"));
    EXPECT_EQ(Window().m_YearLabel->Text(), "~" + std::to_string(year->m_Min));
    ASSERT_TRUE(Press("Year/Prev"));
    EXPECT_EQ(Window().m_YearLabel->Text(), "~" + std::to_string(year->m_Min));
    year->SetValue(year->m_Max);
    ASSERT_TRUE(Press("Year/Next"));
    EXPECT_EQ(Window().m_YearLabel->Text(), std::to_string(year->m_Max));

    // The month is still 2 from the Next press above, so this also shows that moving the year
    // leaves the month alone.
    Window().ClickOkBtn();
    m_Client.Frames(1);
    EXPECT_EQ(Sent("BirthYear"), std::to_string(year->m_Max));
    EXPECT_EQ(Sent("BirthMonth"), "2");
}

TEST_F(InputAgeWindowTest, OpenAndCloseAreIgnoredWhenAlreadyInThatState) {
    Window().CloseWindow();
    EXPECT_FALSE(Window().m_isVisible);
    Open();
    // Opening twice does not stack: the single Close below is enough to hide the window.
    Open();
    EXPECT_TRUE(Window().m_isVisible);
    ASSERT_TRUE(Press("Close"));
    EXPECT_FALSE(Window().m_isVisible);
    EXPECT_FALSE(Panel().ActiveInHierarchy());
}

TEST_F(InputAgeWindowTest, TheOptionsWindowsBirthDateButtonOpensIt) {
    Main::m_PauseWindow->OpenWindow();
    m_Client.Frames(1);
    engine::Node* button = Main::m_PauseWindow->m_MainPanel->Find("BirthDate");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(m_Client.Tap(*button).ok);
    EXPECT_TRUE(Window().m_isVisible);
    EXPECT_TRUE(Panel().ActiveInHierarchy());
}

}  // namespace
}  // namespace stylist

namespace stylist {
namespace {

TEST(InputAgeWindowOpening, TheChoosersStartAtTheStoredBirthDate) {
    test::ProfileClient client;
    InputAgeWindow& window = *Main::m_InputAgeWindow;
    ASSERT_NE(window.m_YearChooser, nullptr);
    ASSERT_NE(window.m_MonthChooser, nullptr);
    struct Case {
        int year, month;        // as the server keeps them
        const char* shownYear;  // what the choosers show on opening
        const char* shownMonth;
    };
    // The order of the cases matters. The last one has no stored date and expects the ~1980 and 3
    // that the case before it left in the choosers.
    const Case cases[] = {
        {1994, 11, "1994", "11"},
        {1975, 3, "~1980", "3"},  // earlier than the lowest choice: "that year or earlier"
        {0, 0, "~1980", "3"},     // none kept: the choosers stay where they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        client.User().m_BirthYear = c.year;
        client.User().m_BirthMonth = c.month;
        window.OpenWindow();
        client.Frames(1);
        EXPECT_EQ(window.m_YearLabel->Text(), c.shownYear);
        EXPECT_EQ(window.m_MonthLabel->Text(), c.shownMonth);
        // What opens is what is sent, unchanged.
        window.ClickOkBtn();
        client.Frames(1);
        // For a year such as "~1980" the pointer is moved one character on, so the text searched
        // for starts with 1980 and the mark must not have been sent.
        EXPECT_THAT(client.LastJson(),
                    ::testing::HasSubstr(std::string("\"BirthYear\":\"") +
                                         (c.shownYear[0] == '~' ? c.shownYear + 1 : c.shownYear)));
        // The reply frees the link without storing a date, and closing is needed because opening a
        // window that is already open is ignored, so the next case's values would not be loaded.
        client.Reply("inputbirth", "2");
        window.CloseWindow();
    }
}

}  // namespace
}  // namespace stylist
