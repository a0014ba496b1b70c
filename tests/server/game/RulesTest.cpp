/*
 * Checks the parsers for numbers, costumes and stored text, and the loader that builds the game
 * rules from the tables and the bad-word file. The parsers are called directly with good and bad
 * strings. The loader runs on the small fixture tables, whose contents the tests know, and then on
 * the shipped tables if they are present. It returns null on failure and names the missing file in
 * the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "server/rules/GameRulesLoader.h"
#include "server/rules/TextRules.h"
#include "tests/server/game/GameFixture.h"

namespace {

using ::testing::HasSubstr;

using server::ParseCostume;
using server::ParseInt32;

TEST(TextRules, StrictIntegers) {
    struct Case {
        const char* text;
        // Empty where the text must be refused, so a refusal cannot be mistaken for the number 0.
        std::optional<int> value;
    };
    // The whole text must be a number. A plus sign, spaces, a fraction or a hex prefix refuse it,
    // while leading zeros do not. Both ends of the 32-bit range are accepted, and one above the
    // top is refused and does not wrap.
    const Case cases[] = {{"0", 0},           {"-1", -1},   {"2147483647", 2147483647},
                          {"2147483648", {}}, {"", {}},     {"-", {}},
                          {"+1", {}},         {" 1", {}},   {"1 ", {}},
                          {"1.0", {}},        {"0x10", {}}, {"-2147483648", INT32_MIN},
                          {"00012", 12}};
    for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextRules, CostumeStrings) {
    EXPECT_EQ(ParseCostume("0,-1,853"), (std::vector<int>{0, -1, 853}));
    std::string twenty = "0";
    // Nineteen more entries make twenty, the longest costume accepted. The same string with one
    // more is among the bad ones below.
    for (int i = 1; i < 20; ++i) twenty += ",-1";
    EXPECT_EQ(ParseCostume(twenty)->size(), 20u);
    for (const std::string& bad :
         {std::string(""), std::string(","), std::string("1,"), std::string(",1"), std::string("1,,2"),
          std::string("1;2"), std::string("a"), twenty + ",-1"}) {
        EXPECT_FALSE(ParseCostume(bad).has_value()) << '"' << bad << '"';
    }
    // The way back: joining the parsed numbers gives the text that was parsed first.
    EXPECT_EQ(server::JoinInts({0, -1, 853}), "0,-1,853");
}

TEST(TextRules, StorableText) {
    EXPECT_TRUE(server::IsStorableText("Anna 안나 ~!?"));
    // & and ` separate records and fields in answers, so stored text must not contain them. The
    // rest are control characters, a line separator and a byte that is not UTF-8. The string with
    // a zero byte needs its length given, or it would end after the "a".
    for (const std::string& bad :
         {std::string("a&b"), std::string("a`b"), std::string("a\nb"), std::string("a\rb"),
          std::string("a\tb"), std::string("\xC2\x85"), std::string("\xFF"), std::string("a\0b", 3),
          std::string("\xE2\x80\xA8")}) {
        EXPECT_FALSE(server::IsStorableText(bad)) << bad;
    }
}

TEST(GameRules, LoadsSlotsInFileOrderAndTheBadWords) {
    gametest::TempFolder folder;
    gametest::WriteFixtureTables(folder.Path());
    const std::string tables = folder.Path() + "/client/GameTable/";
    std::string error;
    // The folder ends in a slash here and has none in the next test; the loader takes both.
    auto rules = server::LoadGameRules(tables, server::DefaultBadWordsFile(tables), &error);
    ASSERT_NE(rules, nullptr) << error;
    // Counts slots and not items, so the row without an index is included.
    ASSERT_EQ(rules->ItemSlots().size(), 10u);
    // Dropping the row would move the slots after it, and the owned flags in the login answer are
    // matched to items by position.
    EXPECT_FALSE(rules->ItemSlots()[2].has_value());  // the row with an empty index keeps its slot
    EXPECT_EQ(rules->ItemSlots()[3]->index, gametest::kRibbon);
    ASSERT_NE(rules->FindItem(gametest::kDress), nullptr);
    EXPECT_EQ(rules->FindItem(gametest::kDress)->price, 300);
    EXPECT_EQ(rules->FindItem(999), nullptr);
    EXPECT_EQ(rules->JobSlots().size(), 2u);
    EXPECT_EQ(rules->BadWordCount(), 2u);
    // A bad word is found inside longer text, not only as a whole word.
    EXPECT_TRUE(rules->ContainsBadWord("xxbadwordxx"));
    EXPECT_TRUE(rules->ContainsBadWord("BADWORD"));  // Latin letters whatever their case, as the client
    EXPECT_TRUE(rules->ContainsBadWord("xBadWord"));
    EXPECT_TRUE(rules->ContainsBadWord("너는바보야"));
}

TEST(GameRules, MissingFilesAreNamed) {
    gametest::TempFolder folder;
    gametest::WriteFixtureTables(folder.Path());
    std::string error;
    // The tables are still complete, so the word list is the one thing missing. This has to run
    // before ITM6 is removed.
    EXPECT_EQ(server::LoadGameRules(folder.Path() + "/client/GameTable", folder.Path() + "/none.txt", &error),
              nullptr);
    EXPECT_THAT(error, HasSubstr("none.txt"));
    // The second call gets the real word list, so the error must come from the item table.
    std::filesystem::remove(folder.Path() + "/client/GameTable/ITM6");
    EXPECT_EQ(server::LoadGameRules(folder.Path() + "/client/GameTable",
                                    folder.Path() + "/assets/text/BadWords.txt", &error),
              nullptr);
    EXPECT_THAT(error, HasSubstr("ITM6"));
}

TEST(GameRules, ShippedContentLoads) {
    const std::string tables = std::string(STYLIST_SOURCE_ROOT) + "/client/GameTable";
    const std::string badWords = server::DefaultBadWordsFile(tables);
    if (!std::filesystem::exists(tables + "/ITM6") || !std::filesystem::exists(badWords)) {
        // A source tree without the shipped files is reported as skipped, not as failed.
        GTEST_SKIP() << "shipped tables or bad-word list not in the tree";
    }
    std::string error;
    auto rules = server::LoadGameRules(tables, badWords, &error);
    ASSERT_NE(rules, nullptr) << error;
    // The shipped tables can change, so no exact counts are checked, only that there is content
    // and that the items the default outfit needs exist.
    EXPECT_GT(rules->ItemSlots().size(), 0u);
    EXPECT_NE(rules->FindItem(0), nullptr);    // the body of the default outfit
    EXPECT_NE(rules->FindItem(853), nullptr);  // the default background
    EXPECT_GT(rules->BadWordCount(), 0u);
}

}  // namespace
