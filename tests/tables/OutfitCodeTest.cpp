// Outfit codes: every outfit the shipped tables can make comes back whole,
// and a damaged code is refused with the reason, never half-read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/GameTableManager.h"
#include "tables/OutfitCode.h"

namespace stylist {
namespace {

using ::testing::AllOf;
using ::testing::Eq;
using ::testing::Field;
using ::testing::Le;
using ::testing::Optional;
using ::testing::SizeIs;
using Problem = OutfitCode::Problem;

// Twenty slots in order, with -1 for an empty one: item 0 in slot 0, item 853 in slot 17. The
// costume text test at the end spells out the same outfit, so the two must change together.
const std::vector<int> kDefault = {0,  -1, -1, -1, -1, -1, -1, -1,  -1, -1,
                                   -1, -1, -1, -1, -1, -1, -1, 853, -1, -1};

// Loads the tables on the first call and hands the same object to every later one. It is never
// deleted, so references and row pointers taken from it hold until the process ends.
const GameTableManager& Shipped() {
    static GameTableManager* tables = [] {
        auto* t = new GameTableManager(FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
        t->LoadGameTable();
        return t;
    }();
    return *tables;
}

// The slot an item goes to: the category whose index is the item's category.
int SlotOf(const ItemTable& item) {
    // The item's Category is a key into the category table, not the slot itself; -1 tells the
    // caller that the item has no slot.
    const CategoryTable* category = Shipped().Find_CAT_Table(item.Category);
    return category != nullptr ? category->m_Index : -1;
}

// Every outfit worth a code from the shipped tables: the default, every
// preset over it, every item alone over it, and the fullest outfit (every
// slot its highest item, the longest code the tables can make).
std::vector<std::pair<std::string, std::vector<int>>> ShippedOutfits() {
    // The order counts: the presets are appended after the fullest outfit, and
    // DamagedCodesAreRefusedWithTheReason takes the last entry as its sample.
    std::vector<std::pair<std::string, std::vector<int>>> outfits = {{"default", kDefault}};
    std::vector<int> fullest(OutfitCode::kSlotCount, -1);
    for (const auto& item : Shipped().m_ITM) {
        if (!item) continue;
        const int slot = SlotOf(*item);
        if (slot < 0 || slot >= OutfitCode::kSlotCount) continue;
        std::vector<int> alone = kDefault;
        // An item of slot 0 or 17 replaces the default body or background instead of adding to it.
        alone[static_cast<std::size_t>(slot)] = item->index;
        outfits.emplace_back("item " + std::to_string(item->index), alone);
        // Starting from -1, the first item seen for a slot always wins over empty, and a slot
        // without items stays -1.
        fullest[static_cast<std::size_t>(slot)] =
            std::max(fullest[static_cast<std::size_t>(slot)], item->index);
    }
    outfits.emplace_back("fullest", fullest);
    for (const auto& preset : Shipped().m_PRS) {
        if (!preset) continue;
        std::vector<int> outfit = kDefault;
        for (int index : preset->PreviewItmIndexes) {
            const ItemTable* item = Shipped().Find_ITM_Table(index);
            // Preset items that the tables don't know are passed over. Of two items for the same
            // slot, the later one stays.
            if (item != nullptr && SlotOf(*item) >= 0)
                outfit[static_cast<std::size_t>(SlotOf(*item))] = index;
        }
        outfits.emplace_back("preset " + std::to_string(preset->index), outfit);
    }
    return outfits;
}

// Reports a failed encoding with its reason but doesn't stop the test: the caller then goes on
// with an empty code. EXPECT is used because ASSERT can't be used in a function that returns a
// value.
std::string CodeOf(const std::vector<int>& outfit) {
    OutfitCode::Error error;
    const std::optional<std::string> code = OutfitCode::Encode(outfit, &error);
    EXPECT_TRUE(code.has_value()) << error.Describe();
    return code.value_or("");
}

// Folds success and failure into one value, None meaning that the code was read, so that tests can
// compare a single result.
Problem ProblemOf(const std::string& code) {
    OutfitCode::Error error;
    const std::optional<std::vector<int>> slots = OutfitCode::Decode(code, &error);
    return slots ? Problem::None : error.problem;
}

TEST(OutfitCode, EveryShippedOutfitAndPresetComesBackWhole) {
    const auto outfits = ShippedOutfits();
    // The default, the fullest and the presets come on top of one entry per item, so this fails
    // only when at least as many item rows were left out as there are such extras.
    ASSERT_GT(outfits.size(), Shipped().m_ITM.size());
    for (const auto& [name, outfit] : outfits) {
        SCOPED_TRACE(name);
        const std::string code = CodeOf(outfit);
        EXPECT_THAT(code, SizeIs(Le(OutfitCode::kMaxLength)));
        EXPECT_THAT(OutfitCode::Decode(code), Optional(Eq(outfit)));
    }
}

TEST(OutfitCode, ItemsOutsideTheUsualNumberingAndEmptySlotsComeBackToo) {
    std::vector<int> odd(OutfitCode::kSlotCount, -1);
    odd[0] = -1;                        // even the body slot empty, as a costume may hold it
    odd[3] = OutfitCode::kLargestItem;  // far from its slot's numbering
    // Zero is an item index, not an empty slot, and must not come back as -1.
    odd[5] = 0;
    odd[19] = 950 + 63;  // the last offset a short entry holds
    EXPECT_THAT(OutfitCode::Decode(CodeOf(odd)), Optional(Eq(odd)));
    const std::vector<int> empty(OutfitCode::kSlotCount, -1);
    // With nothing to store, the code has exactly the minimum length, which pins that constant to
    // what Encode makes.
    EXPECT_THAT(CodeOf(empty), SizeIs(OutfitCode::kMinLength));
    EXPECT_THAT(OutfitCode::Decode(CodeOf(empty)), Optional(Eq(empty)));
}

TEST(OutfitCode, ReadsLowerCaseAndIgnoresSurroundingBlanks) {
    std::string code = CodeOf(kDefault);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_THAT(OutfitCode::Decode("  " + code + "\r\n"), Optional(Eq(kDefault)));
}

TEST(OutfitCode, DamagedCodesAreRefusedWithTheReason) {
    const std::string good = CodeOf(ShippedOutfits().back().second);
    // The cases below edit up to index 6 and append substr(7), so eight characters leave at least
    // one behind the last edit.
    ASSERT_GE(good.size(), 8u);
    std::string wrongVersion = good;
    // The first character holds the version. Changing it also spoils the check character, yet the
    // expected reason is the version, so Decode has to judge that first.
    wrongVersion[0] = '2';
    std::string withO = good;
    withO[2] = 'O';
    struct Case {
        std::string name;
        std::string code;
        Problem problem;
        std::string detail;
        std::size_t position;
    };
    // Positions count from 1, and 0 means that no single character is to blame: the O at index 2
    // is reported at 3, the dash at index 6 at 7. The detail holds a whole character, so the
    // Korean case expects all bytes of its first syllable. Blanks alone count as length 0 because
    // they are trimmed before measuring.
    const std::vector<Case> cases = {
        {"empty", "", Problem::WrongLength, "0", 0},
        {"blanks only", "   ", Problem::WrongLength, "0", 0},
        {"too short", "1ABC7", Problem::WrongLength, "5", 0},
        {"too long", good + std::string(41 - good.size(), '0'), Problem::WrongLength, "41", 0},
        {"a look-alike", withO, Problem::BadCharacter, "O", 3},
        {"a blank inside", good.substr(0, 4) + " " + good.substr(5), Problem::BadCharacter, " ", 5},
        {"Korean text", "코디" + good.substr(2), Problem::BadCharacter, "코", 1},
        {"punctuation", good.substr(0, 6) + "-" + good.substr(7), Problem::BadCharacter, "-", 7},
        {"a later version", wrongVersion, Problem::UnknownVersion, "2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutfitCode::Error error;
        EXPECT_EQ(OutfitCode::Decode(c.code, &error), std::nullopt);
        EXPECT_THAT(error, AllOf(Field(&OutfitCode::Error::problem, c.problem),
                                 Field(&OutfitCode::Error::detail, c.detail),
                                 Field(&OutfitCode::Error::position, c.position)));
        EXPECT_FALSE(error.Describe().empty());
    }
}

// Any one mistyped character, any two swapped neighbours and any dropped
// character are refused, over codes of every length the tables make.
TEST(OutfitCode, EveryTypingSlipIsRefused) {
    for (const auto& [name, outfit] : ShippedOutfits()) {
        const std::string good = CodeOf(outfit);
        for (std::size_t at = 0; at < good.size(); ++at) {
            for (char c : OutfitCode::kAlphabet) {
                // The character already there is no slip and would decode well.
                if (c == good[at]) continue;
                std::string slip = good;
                slip[at] = c;
                // Length and alphabet still fit after this change, so past the version only the
                // check character can reveal it.
                EXPECT_THAT(ProblemOf(slip), at == 0 ? Problem::UnknownVersion : Problem::FailedCheck)
                    << name << ": " << slip;
            }
            // Swapping equal neighbours gives the same valid code, so such pairs are left out. For
            // the others any reason will do, as a swap at the front changes the version and one
            // further on does not.
            if (at + 1 < good.size() && good[at] != good[at + 1]) {
                std::string swapped = good;
                std::swap(swapped[at], swapped[at + 1]);
                EXPECT_NE(ProblemOf(swapped), Problem::None) << name << ": " << swapped;
            }
            std::string dropped = good;
            dropped.erase(at, 1);
            EXPECT_NE(ProblemOf(dropped), Problem::None) << name << ": " << dropped;
        }
    }
}

// A code made by hand with a right check character but content that does not
// fill it: refused as the wrong length, never read in part.
TEST(OutfitCode, ACheckedCodeWhoseContentDoesNotFillItIsRefused) {
    const std::string good = CodeOf(kDefault);
    const std::string body = good.substr(0, good.size() - 1);
    // One body is a character too long, the other a character too short; each still needs a check
    // character.
    for (const std::string& made : {body + "Z", body.substr(0, body.size() - 1)}) {
        int passing = 0;
        // Instead of computing the check character, the test tries the whole alphabet. Wrong ones
        // stop at FailedCheck; the right one gets through to the length rule.
        for (char check : OutfitCode::kAlphabet) {
            const Problem problem = ProblemOf(made + check);
            if (problem == Problem::FailedCheck) continue;
            ++passing;
            EXPECT_EQ(problem, Problem::WrongLength) << made + check;
        }
        // Exactly one character may fit, which also proves that the loop reached the length rule
        // at all.
        EXPECT_EQ(passing, 1) << made;
    }
}

TEST(OutfitCode, OutfitsThatNoCodeHoldsAreRefused) {
    // Each slot is within range here, so the refusal comes from the total length and is TooLong,
    // not BadOutfit.
    std::vector<int> tooWide(OutfitCode::kSlotCount, OutfitCode::kLargestItem);
    std::vector<int> negative = kDefault;
    negative[4] = -2;
    std::vector<int> tooLarge = kDefault;
    tooLarge[4] = OutfitCode::kLargestItem + 1;
    struct Case {
        std::string name;
        std::vector<int> outfit;
        Problem problem;
    };
    const std::vector<Case> cases = {
        {"19 slots", std::vector<int>(19, -1), Problem::BadOutfit},
        {"21 slots", std::vector<int>(21, -1), Problem::BadOutfit},
        {"below -1", negative, Problem::BadOutfit},
        {"past the largest item", tooLarge, Problem::BadOutfit},
        {"every slot a far item", tooWide, Problem::TooLong},
    };
    for (const Case& c : cases) {
        OutfitCode::Error error;
        EXPECT_EQ(OutfitCode::Encode(c.outfit, &error), std::nullopt) << c.name;
        EXPECT_EQ(error.problem, c.problem) << c.name << ": " << error.Describe();
    }
}

// One trailing line break is accepted on reading, while CostumeText writes none. Refused are a
// wrong count (0, 2 or 21 numbers), a letter, a value below -1, an empty field and a blank after a
// comma.
TEST(OutfitCode, CostumeStringsAreReadStrictly) {
    EXPECT_THAT(OutfitCode::ParseCostume("0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1\n"),
                Optional(Eq(kDefault)));
    EXPECT_EQ(OutfitCode::CostumeText(kDefault),
              "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1");
    for (const std::string bad :
         {"", "0,-1", "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1,-1",
          "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,x",
          "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-3",
          "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,,-1",
          "0, -1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1"}) {
        OutfitCode::Error error;
        EXPECT_EQ(OutfitCode::ParseCostume(bad, &error), std::nullopt) << bad;
        EXPECT_EQ(error.problem, Problem::BadOutfit) << bad;
    }
}

}  // namespace
}  // namespace stylist
