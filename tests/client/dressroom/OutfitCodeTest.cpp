// Outfit codes in the room: a code copied is the outfit worn; a code entered
// is tried on whole, with the items this game lacks left out and named and
// the items not owned worn as a preview; a damaged code changes nothing and
// says why.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/GameTexts.h"
#include "client/dressroom/OutfitCodeWindow.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/TextInput.h"
#include "tables/OutfitCode.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

class OutfitCodeTest : public ::testing::Test {
  protected:
    OutfitCodeTest() : client(data) {
        engine::Node* node = client.scene->UiRoot()->FindDeep("OutfitCodeWindow");
        window = node != nullptr ? node->GetComponent<OutfitCodeWindow>() : nullptr;
    }

    // The code typed into the window and tried on; the messages it queued.
    std::vector<std::string> TryOn(const std::string& code) {
        client.ClearMessages();
        window->OpenWindow();
        window->m_CodeInput->SetText(code);
        window->ClickTryOn();
        std::vector<std::string> texts;
        for (const ShownMessage& message : client.Messages()) texts.push_back(message.text);
        return texts;
    }
    std::vector<int> Worn() { return client.Editor().m_CurDeckInfo.m_CostumeIndex; }

    TempFolder data;
    DressClient client;
    OutfitCodeWindow* window = nullptr;
};

TEST_F(OutfitCodeTest, ACopiedCodeIsWhatIsWornAndComesBackWhole) {
    ASSERT_NE(window, nullptr);
    std::vector<int> outfit = DeckInfo::Default().m_CostumeIndex;
    outfit[2] = 100;  // hair, owned from the start
    outfit[5] = 250;  // a dress
    client.Editor().Load(outfit);
    window->ClickCopyCode();
    const std::optional<std::string> copied = client.app->GetPlatform().clipboard->GetText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_THAT(OutfitCode::Decode(*copied), ::testing::Optional(outfit));
    EXPECT_THAT(client.Messages(),
                ElementsAre(Field(&ShownMessage::text,
                                  engine::Format(GameText(OutfitCodeWindow::kTextCopied), *copied))));
    client.Editor().Reset();
    ASSERT_NE(Worn(), outfit);
    // Pasted rather than typed.
    window->OpenWindow();
    window->ClickPaste();
    EXPECT_EQ(window->m_CodeInput->Text(), *copied);
    window->ClickTryOn();
    EXPECT_EQ(Worn(), outfit);
    EXPECT_FALSE(window->m_isVisible);
}

TEST_F(OutfitCodeTest, UnknownItemsAreLeftOutAndNamedAndUnownedOnesArePreviews) {
    ASSERT_NE(window, nullptr);
    std::vector<int> given = DeckInfo::Default().m_CostumeIndex;
    given[3] = 199;    // no such top
    given[4] = 100;    // a hair in the bottoms' slot
    given[5] = 251;    // a dress the player does not own
    given[12] = 4000;  // far past the tables
    ASSERT_EQ(client.Item(251).m_isBuy, 0);
    const std::vector<std::string> shown = TryOn(*OutfitCode::Encode(given));
    std::vector<int> expected = DeckInfo::Default().m_CostumeIndex;
    expected[5] = 251;
    EXPECT_EQ(Worn(), expected);
    EXPECT_TRUE(client.Editor().IsPreview(5));
    EXPECT_THAT(shown,
                ElementsAre(engine::Format(GameText(OutfitCodeWindow::kTextUnknownItems), "199, 100, 4000"),
                            engine::Format(GameText(OutfitCodeWindow::kTextPreviewItems), 1)));
}

TEST_F(OutfitCodeTest, TheMessageNamesAFewUnknownItemsAndNotTwenty) {
    ASSERT_NE(window, nullptr);
    std::vector<int> given(DeckInfo::kSlotCount);
    for (int s = 0; s < DeckInfo::kSlotCount; ++s) given[static_cast<std::size_t>(s)] = 50 * s + 63;
    for (int s = 0; s < 3; ++s) given[static_cast<std::size_t>(s)] = 60000 + s;
    const std::optional<std::string> code = OutfitCode::Encode(given);
    ASSERT_TRUE(code.has_value());
    EXPECT_THAT(TryOn(*code), ElementsAre(engine::Format(GameText(OutfitCodeWindow::kTextUnknownItems),
                                                         "60000, 60001, 60002, 213, 263, 313, ...")));
    EXPECT_EQ(Worn(), DeckInfo::Default().m_CostumeIndex);
}

TEST_F(OutfitCodeTest, ADamagedCodeChangesNothingAndSaysWhy) {
    ASSERT_NE(window, nullptr);
    const std::string good = *OutfitCode::Encode(DeckInfo::Default().m_CostumeIndex);
    std::string misspelt = good;
    misspelt[3] = misspelt[3] == 'A' ? 'B' : 'A';
    struct Case {
        std::string code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"1AB", engine::Format(GameText(OutfitCodeWindow::kTextWrongLength), 3)},
        {good.substr(0, 2) + "O" + good.substr(3),
         engine::Format(GameText(OutfitCodeWindow::kTextBadCharacter), "O", 3)},
        {"Z" + good.substr(1), GameText(OutfitCodeWindow::kTextUnknownVersion)},
        {misspelt, GameText(OutfitCodeWindow::kTextFailedCheck)},
    };
    std::vector<int> outfit = DeckInfo::Default().m_CostumeIndex;
    outfit[2] = 100;
    client.Editor().Load(outfit);
    for (const Case& c : cases) {
        EXPECT_THAT(TryOn(c.code), ElementsAre(c.text)) << c.code;
        EXPECT_EQ(Worn(), outfit) << c.code;
        EXPECT_TRUE(window->m_isVisible) << "the code stays to be corrected";
    }
    EXPECT_THAT(TryOn("   "), ::testing::IsEmpty()) << "an empty field sends nothing";
}

// Chat programs and web pages put their own blanks around what is copied
// from them; the code between reads all the same. A clipboard with nothing
// visible on it is nothing to paste.
TEST_F(OutfitCodeTest, APastedCodeReadsThroughTheBlanksOtherProgramsAdd) {
    ASSERT_NE(window, nullptr);
    std::vector<int> outfit = DeckInfo::Default().m_CostumeIndex;
    outfit[2] = 100;
    const std::string code = *OutfitCode::Encode(outfit);
    engine::Node* paste = window->m_MainPanel->Find("Paste");
    engine::Node* tryOn = window->m_MainPanel->Find("TryOn");
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(tryOn, nullptr);
    const std::vector<std::string> around = {
        "\xC2\xA0" + code + "\xC2\xA0",              // no-break spaces
        "\xE3\x80\x80" + code + "\xE3\x80\x80\r\n",  // ideographic spaces, a line end
        "\xEF\xBB\xBF" + code + "\xE2\x80\x8B",      // a byte-order mark, a zero-width space
        "\x01" + code + "\x7F\xFF",                  // control characters, a broken byte
    };
    for (const std::string& pasted : around) {
        SCOPED_TRACE(::testing::PrintToString(pasted));
        client.Editor().Reset();
        client.ClearMessages();
        window->OpenWindow();
        client.app->GetPlatform().clipboard->SetText(pasted);
        const ScriptRunner::Outcome pressed = client.Tap(*paste);
        ASSERT_TRUE(pressed.ok) << pressed.found;
        EXPECT_EQ(window->m_CodeInput->Text(), code);
        const ScriptRunner::Outcome tried = client.Tap(*tryOn);
        ASSERT_TRUE(tried.ok) << tried.found;
        EXPECT_EQ(Worn(), outfit);
        EXPECT_THAT(client.MessageTexts(), ::testing::IsEmpty());
    }

    window->OpenWindow();
    window->m_CodeInput->SetText(code);
    for (const std::string nothing : {"\xE2\x80\x8B\xC2\xA0 \r\n", "\x01\x02"}) {
        client.ClearMessages();
        client.app->GetPlatform().clipboard->SetText(nothing);
        const ScriptRunner::Outcome pressed = client.Tap(*paste);
        ASSERT_TRUE(pressed.ok) << pressed.found;
        EXPECT_THAT(client.MessageTexts(), ElementsAre(GameText(OutfitCodeWindow::kTextNothingToPaste)));
        EXPECT_EQ(window->m_CodeInput->Text(), code) << "the field keeps what it had";
    }
}

}  // namespace
}  // namespace stylist::test
