// The dressing room's outfit: the default outfit at opening, try-on and
// take-off, loading saved outfits, reset, the local state file and the parts
// of the heroine that each change rebuilds.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/UIRoot.h"
#include "engine/core/Node.h"
#include "tables/ItemTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

// Drives the room through its clicks and loads, then compares three views of the result: the live
// outfit in the editor, its text form, and the first line of the state file. Every test gets its
// own temporary folder and client, so a file left by one case cannot colour another. A tab must be
// chosen before an item is clicked, because a null click takes off whatever the current tab's slot
// holds. In the text form each position is a slot and each number an item index, with -1 for
// empty: of the 20 slots, only 0 and 17 start filled.
constexpr const char* kDefaultString = "0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

// The local state file's one line.
std::string StateLine(const TempFolder& data) {
    // With no newline in the file, find gives npos and substr returns the whole text, so an
    // unterminated line still compares correctly.
    const std::string text = data.Read("CurCostumeState");
    return text.substr(0, text.find('\n'));
}

// The first listed item of a slot other than `except`, owned or made owned.
int OwnedItemOf(DressClient& client, int slot, int except = -1) {
    // Table order decides which item comes back. Ownership is set on the client's own table
    // record, so it lasts for the rest of the test.
    for (const auto& item : client.Tables().m_ITM) {
        if (item != nullptr && item->Category == slot && item->m_isShow != 0 && item->index != except) {
            item->m_isBuy = 1;
            return item->index;
        }
    }
    // ADD_FAILURE rather than a fatal assertion, since gtest's fatal ones cannot be used in a
    // function that returns a value. The test goes on with -1.
    ADD_FAILURE() << "no item in slot " << slot;
    return -1;
}

TEST(Outfit, OpeningWithNoStateWearsTheDefaultOutfitAndWritesNothing) {
    TempFolder data;
    DressClient client(data);
    client.Room().OpenWindow();
    EXPECT_EQ(client.Room().GetCurDeckString(), kDefaultString);
    EXPECT_FALSE(data.Exists("CurCostumeState"));
    EXPECT_EQ(client.Editor().m_pCurCAT, &client.Category(2));
}

TEST(Outfit, TryingOnWhatIsWornTakesItOffToTheSlotDefault) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();

    // The background: trying on 853 again keeps 853; another one toggles back to 853.
    room.ClickItemTab(&client.Category(17));
    // Slot 17 falls back to 853, so the toggle takes 853 off and puts the same item back.
    room.ClickItem(&client.Item(853));
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);
    // Leaving out 853 matters: if the helper returned it, both clicks below would end on 853 and
    // show no change.
    const int other = OwnedItemOf(client, 17, 853);
    room.ClickItem(&client.Item(other));
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[17], other);
    room.ClickItem(&client.Item(other));
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);

    // Slot 0 always keeps item 0: taking it off puts it back.
    room.ClickItemTab(&client.Category(0));
    room.ClickItem(nullptr);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[0], 0);

    // Hair on, then the take-off button empties the slot.
    room.ClickItemTab(&client.Category(2));
    const int hair = OwnedItemOf(client, 2);
    room.ClickItem(&client.Item(hair));
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[2], hair);
    // The file must already match here, with no frame run and no window closed: the try-on itself
    // writes it.
    EXPECT_EQ(StateLine(data), room.GetCurDeckString());
    room.ClickItem(nullptr);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[2], -1);
    // Taking off writes as well, so the file returns to the default text instead of keeping the
    // hair.
    EXPECT_EQ(StateLine(data), kDefaultString);
}

TEST(Outfit, ResetAndLoadingLeaveTheStateFileUntilTheNextTryOn) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    room.ClickItemTab(&client.Category(2));
    const int hair = OwnedItemOf(client, 2);
    room.ClickItem(&client.Item(hair));
    const std::string tried = room.GetCurDeckString();

    room.ClickResetBtn();
    EXPECT_EQ(room.GetCurDeckString(), kDefaultString);
    // Reset changes only the outfit in memory, so the file still holds the line with the hair.
    EXPECT_EQ(StateLine(data), tried);

    DeckInfo saved = DeckInfo::Default();
    // One filled slot makes this outfit differ from both the default and the tried one, so a write
    // during the load would show in the file.
    saved.m_CostumeIndex[3] = OwnedItemOf(client, 3);
    room.SetChar(saved);
    EXPECT_EQ(StateLine(data), tried);

    // Reopening brings back the last try-on, not the reset or the load.
    room.CloseWindow();
    room.OpenWindow();
    EXPECT_EQ(room.GetCurDeckString(), tried);
}

TEST(Outfit, LoadingCoversOnlyTheGivenSlotsAndMapsEmptyToTheDefault) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    const int top = OwnedItemOf(client, 3);
    const int pet = OwnedItemOf(client, 19);
    // Set directly in the editor, without a click, to give slot 19 a value that the short load
    // below must not touch.
    client.Editor().m_CurDeckInfo.m_CostumeIndex[19] = pet;

    DeckInfo shorter;
    // Eighteen entries cover slots 0 to 17. The -1 entries become 0 in slot 0 and 853 in slot 17,
    // stay -1 in slot 5, and never reach slot 19.
    shorter.m_CostumeIndex = std::vector<int>(18, -1);
    shorter.m_CostumeIndex[3] = top;
    room.SetChar(shorter);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[0], 0) << "-1 in slot 0 gives item 0";
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[3], top);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[5], -1);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[17], 853);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[19], pet) << "slots past the given outfit stay";

    DeckInfo longer;
    // Now 25 entries against 20 slots: entry 19 is in range and removes the pet, while entry 22 is
    // dropped instead of growing the outfit.
    longer.m_CostumeIndex = std::vector<int>(25, -1);
    longer.m_CostumeIndex[19] = -1;
    longer.m_CostumeIndex[22] = top;
    room.SetChar(longer);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex.size(), 20u);
    EXPECT_EQ(client.Editor().m_CurDeckInfo.m_CostumeIndex[19], -1);

    DeckInfo empty;
    // No entries means no slot is covered, so even slots with a default keep what they wear.
    empty.m_CostumeIndex.clear();
    const std::string before = room.GetCurDeckString();
    room.SetChar(empty);
    EXPECT_EQ(room.GetCurDeckString(), before);
}

TEST(Outfit, ADamagedStateFileIsIgnoredAndRewrittenAtTheNextTryOn) {
    // Three kinds of damage: a word among the numbers, no number at all, and an empty field
    // between commas. The file is written before the window opens, as opening is when it is read.
    for (const std::string& damaged : {std::string("0,-1,abc,-1"), std::string("x"), std::string("0,,5")}) {
        SCOPED_TRACE(damaged);
        TempFolder data;
        data.Write("CurCostumeState", damaged);
        DressClient client(data);
        SelectCharWindow& room = client.Room();
        base::ScopedLogCapture log;
        room.OpenWindow();
        EXPECT_EQ(room.GetCurDeckString(), kDefaultString);
        room.ClickItemTab(&client.Category(2));
        room.ClickItem(&client.Item(OwnedItemOf(client, 2)));
        EXPECT_EQ(StateLine(data), room.GetCurDeckString());
    }
}

TEST(Outfit, AStoredStateIsWornAtOpeningWithEmptySlotsAtTheirDefaults) {
    TempFolder data;
    // All 20 fields parse, so this line is accepted rather than ignored; slots 0 and 17 then turn
    // from -1 into 0 and 853.
    data.Write("CurCostumeState", "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n");
    DressClient client(data);
    client.Room().OpenWindow();
    EXPECT_EQ(client.Room().GetCurDeckString(), kDefaultString);
}

TEST(Outfit, ATryOnRebuildsOnePartAndTheSameOutfitNone) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    ASSERT_NE(room.m_CharSlot, nullptr);
    room.ClickItemTab(&client.Category(3));
    const int top = OwnedItemOf(client, 3);
    // Counted after opening, because dressing the heroine for the first time may make parts too;
    // only the difference matters.
    const int made = room.m_CharSlot->PartsMade();
    room.ClickItem(&client.Item(top));
    EXPECT_EQ(room.m_CharSlot->PartsMade(), made + 1);
    // Passing the outfit she already wears must leave the count at made + 1.
    room.m_CharSlot->UpdateCharCostume(client.Editor().m_CurDeckInfo);
    EXPECT_EQ(room.m_CharSlot->PartsMade(), made + 1);
    EXPECT_NE(room.m_CharSlot->m_CurSetCostumObj[3], nullptr);
}

TEST(Outfit, TheCaptureLeavesTheHeroineInPlaceAndTheScreenConstrained) {
    TempFolder data;
    DressClient client(data);
    SelectCharWindow& room = client.Room();
    room.OpenWindow();
    ASSERT_NE(room.m_UIRoot2, nullptr);
    // Neither coordinate is zero, so a return to her old place cannot be confused with a reset to
    // the origin.
    room.m_CharSlot->node().localPosition = {30.0f, 40.0f};
    // Starts from the other style, so that finding kConstrained at the end proves the capture set
    // it.
    room.m_UIRoot2->scalingStyle = UIRoot::kFlexible;
    room.ClickCaptureBtn();
    EXPECT_FALSE(room.m_UIRoot->ActiveSelf());
    EXPECT_EQ(room.m_CharSlot->node().localPosition.y, 100.0f);
    // The click only begins the capture: the interface is hidden and she stands at y 100 until
    // this half second has run.
    client.app->RunFor(0.5);
    EXPECT_TRUE(room.m_UIRoot->ActiveSelf());
    // Back where she stood before the picture.
    EXPECT_EQ(room.m_CharSlot->node().localPosition.x, 30.0f);
    EXPECT_EQ(room.m_CharSlot->node().localPosition.y, 40.0f);
    EXPECT_EQ(room.m_UIRoot2->scalingStyle, UIRoot::kConstrained);
}

}  // namespace
}  // namespace stylist::test
