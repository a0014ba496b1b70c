// The outfit record and its rules: the costume string, the default outfit,
// try-on toggling, loading over the current outfit and the local state line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/dressroom/DeckInfo.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

// Pins down how an outfit is held as twenty item indices, one for each costume slot, where -1
// stands for nothing worn and slots 0 and 17 fall back to items 0 and 853. The tests drive the
// record directly, with no client or server, and compare its vector or its comma-separated text
// with expected values. This constant is that text for the default outfit, shared by the writing,
// reading, reset and state line checks.
const std::string kDefaultString = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

TEST(DeckInfoTest, FreshRecordIsEmptyAndDefaultWritesTheDefaultString) {
    DeckInfo fresh;
    // Even slots 0 and 17 hold -1 here: a plain record has no defaults until Default, Reset or a
    // load puts them in.
    EXPECT_EQ(fresh.m_CostumeIndex, std::vector<int>(20, -1));
    EXPECT_EQ(fresh.m_id, 0);
    EXPECT_THAT(fresh.m_UserName, IsEmpty());
    EXPECT_EQ(DeckInfo::Default().GetCostumeString(), kDefaultString);
    EXPECT_EQ(DeckInfo::DefaultFor(0), 0);
    EXPECT_EQ(DeckInfo::DefaultFor(17), 853);
    EXPECT_EQ(DeckInfo::DefaultFor(5), -1);
    EXPECT_EQ(DeckInfo::DefaultFor(20), -1);
}

TEST(DeckInfoTest, CostumeStringReadsBackAsWrittenWithoutPaddingOrCutting) {
    EXPECT_EQ(DeckInfo::ReadCostumeString(""), std::vector<int>{});
    const std::optional<std::vector<int>> read = DeckInfo::ReadCostumeString(kDefaultString);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 20u);
    DeckInfo deck;
    deck.m_CostumeIndex = *read;
    EXPECT_EQ(deck.GetCostumeString(), kDefaultString);
    EXPECT_EQ(DeckInfo::ReadCostumeString("1,2,3")->size(), 3u);
    // The reader keeps the length it is given, 3 or 22 values, so a caller cannot take twenty for
    // granted.
    EXPECT_EQ(DeckInfo::ReadCostumeString(std::string(kDefaultString) + ",7,8")->size(), 22u);
    // One bad field refuses the whole text: a missing number, a space, a letter, a trailing comma,
    // or a value too large for a 32-bit int.
    for (const char* bad : {"1,,2", "1, 2", "a", "1,2,", "99999999999"})
        EXPECT_FALSE(DeckInfo::ReadCostumeString(bad).has_value()) << bad;
}

TEST(DeckInfoTest, TryOnTogglesAndTakeOffRestoresTheSlotDefault) {
    DeckInfo deck = DeckInfo::Default();
    // Putting on and taking off both change the slot and return true; the calls below that leave
    // the slot as it was return false.
    EXPECT_TRUE(deck.TryOn(5, 250));
    EXPECT_EQ(deck.m_CostumeIndex[5], 250);
    EXPECT_TRUE(deck.TryOn(5, 250));  // worn: comes off
    EXPECT_EQ(deck.m_CostumeIndex[5], -1);

    // The default background tried on again stays; another one toggles back to it.
    EXPECT_FALSE(deck.TryOn(17, 853));
    EXPECT_EQ(deck.m_CostumeIndex[17], 853);
    deck.TryOn(17, 854);
    EXPECT_EQ(deck.m_CostumeIndex[17], 854);
    deck.TryOn(17, 854);
    EXPECT_EQ(deck.m_CostumeIndex[17], 853);

    // Slot 0 always keeps item 0.
    deck.TryOn(0, 0);
    EXPECT_EQ(deck.m_CostumeIndex[0], 0);
    deck.TryOn(0, 3);
    // Item 3 is worn at this point, so this shows that taking off gives item 0 and not -1.
    deck.TakeOff(0);
    EXPECT_EQ(deck.m_CostumeIndex[0], 0);

    // Slots are independent; a slot outside 0..19 changes nothing.
    deck.TryOn(6, 300);
    deck.TryOn(7, 350);
    EXPECT_EQ(deck.m_CostumeIndex[6], 300);
    EXPECT_FALSE(deck.TryOn(20, 1));
    EXPECT_FALSE(deck.TakeOff(-1));
    EXPECT_EQ(deck.m_CostumeIndex.size(), 20u);
}

TEST(DeckInfoTest, SetCharLoadsOnlyTheCoveredSlotsAndMapsEmptyToTheDefault) {
    struct Case {
        const char* name;
        std::vector<int> given;
        std::vector<int> expected;
    };
    // Slots 5, 18 and 19 get values that differ from the default, so the cases can tell a slot
    // that was overwritten from one left alone.
    std::vector<int> start = DeckInfo::Default().m_CostumeIndex;
    start[5] = 250;
    start[18] = 900;
    start[19] = 950;

    std::vector<int> full(20, -1);
    full[3] = 150;
    std::vector<int> fullExpected = DeckInfo::Default().m_CostumeIndex;
    fullExpected[3] = 150;

    // Eighteen values cover slots 0 to 17, so slot 5 drops from 250 to -1 and slot 17 becomes 853,
    // while 18 and 19 keep 900 and 950.
    std::vector<int> short18(18, -1);
    short18[1] = 50;
    std::vector<int> short18Expected = DeckInfo::Default().m_CostumeIndex;
    short18Expected[1] = 50;
    short18Expected[18] = 900;
    short18Expected[19] = 950;

    std::vector<int> long22 = DeckInfo::Default().m_CostumeIndex;
    long22.push_back(77);
    long22.push_back(78);

    const Case cases[] = {
        {"20 values, -1 in 0 and 17 gives the defaults, -1 in 5 empties", full, fullExpected},
        {"18 values leave 18 and 19", short18, short18Expected},
        {"22 values ignore the last two", long22, DeckInfo::Default().m_CostumeIndex},
        {"empty changes nothing", {}, start},
    };
    for (const Case& c : cases) {
        DeckInfo deck;
        deck.m_CostumeIndex = start;
        deck.SetChar(c.given);
        EXPECT_EQ(deck.m_CostumeIndex, c.expected) << c.name;
    }
}

TEST(DeckInfoTest, ResetGivesAFreshDefaultCopy) {
    DeckInfo deck = DeckInfo::Default();
    deck.TryOn(4, 200);
    // With a 21st value in place, Reset has to restore the length too; writing only the twenty
    // slots would leave ",5" at the end of the string.
    deck.m_CostumeIndex.push_back(5);
    deck.Reset();
    EXPECT_EQ(deck.GetCostumeString(), kDefaultString);
}

TEST(DeckInfoTest, StateLineReadsTwentyPiecesAndRefusesDamage) {
    const std::optional<std::vector<int>> read =
        DeckInfo::ParseStateLine("-1,50,-1,-1,-1,250,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\r\n");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 20u);
    EXPECT_EQ((*read)[0], 0);  // -1 read as the slot default
    EXPECT_EQ((*read)[1], 50);
    EXPECT_EQ((*read)[5], 250);
    EXPECT_EQ((*read)[17], 853);

    EXPECT_EQ(DeckInfo::ParseStateLine("3,4")->size(), 2u);
    // Reading stops after twenty pieces, so the letters are never parsed, whereas
    // ReadCostumeString keeps values past the twentieth.
    EXPECT_EQ(DeckInfo::ParseStateLine(kDefaultString + ",x,y")->size(), 20u);  // past 20: not read
    for (const char* bad : {"", "\r\n", "0,1,abc,3", "0,,1", "1.5", "0,-1,ff"})
        EXPECT_FALSE(DeckInfo::ParseStateLine(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace stylist
