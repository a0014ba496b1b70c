// The root: its start in the real scene, the server clock, the class-name
// registry and the teardown that lets every test build a fresh scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/app/CommonFuctions.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/options/PauseWindow.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tables/ItemTable.h"
#include "tests/client/app/ClientFixture.h"

namespace stylist {
namespace {

using ::testing::IsEmpty;

// The inner block ends the first client's life so that the checks after it can see the statics
// cleared. A second client is then built in the same process, which would show up anything left
// over from the first.
TEST(MainTest, StartBindsEveryWindowAndTheClockRunsWithTheDevice) {
    test::TempFolder data;
    {
        test::TestClient client(data);
        // Set to something other than 30, so that the value read after Build must come from Build.
        client.app->SetTargetFrameRate(60);
        // Emptied because an earlier test in the same process may have filled the shared list,
        // which would make the count below pass without any loading.
        CommonFuctions::m_BadmentList.clear();
        ASSERT_TRUE(client.Build());
        EXPECT_EQ(CommonFuctions::m_BadmentList.size(), 391u) << "the word filter reads the shipped list";
        EXPECT_EQ(client.app->TargetFrameRate(), 30);
        EXPECT_TRUE(GUI_IDManager::m_Init);
        ASSERT_NE(Main::m_PauseWindow, nullptr);
        EXPECT_TRUE(Main::m_PauseWindow->m_InitGUI) << "InitGUI reached windows off the layout";
        EXPECT_TRUE(Main::m_MessageBoxManager->m_InitGUI);
        EXPECT_EQ(Main::FindByClassName("PauseWindow"), Main::m_PauseWindow);
        EXPECT_EQ(Main::FindByClassName("NoSuchWindow"), nullptr);
        // An unknown operation on a known window is reported by the return value, and the window
        // is left closed until the real call below.
        EXPECT_FALSE(Main::CallOp("PauseWindow", "NoSuchOperation"));
        EXPECT_TRUE(Main::CallOp("PauseWindow", "OpenWindow"));
        EXPECT_TRUE(Main::m_PauseWindow->m_isVisible);

        // Given after Build, the time is then carried forward by the frames alone.
        Main::m_ServerTime = 1'700'000'000.0;
        client.app->RunFor(2.0);
        // The two seconds are a sum of many frame steps, so rounding has to be allowed for.
        EXPECT_NEAR(Main::m_ServerTime, 1'700'000'002.0, 1e-3);
    }
    EXPECT_EQ(Main::m_PauseWindow, nullptr);
    EXPECT_EQ(Main::FindByClassName("PauseWindow"), nullptr);
    EXPECT_THAT(GUI_IDManager::m_IDList, IsEmpty());
    // The clock starts again from zero, so a new scene doesn't inherit the old scene's time.
    EXPECT_EQ(Main::m_ServerTime, 0.0);

    // A second scene builds afresh.
    test::TestClient again(data);
    ASSERT_TRUE(again.Build());
    EXPECT_NE(GUI_IDManager::FindNode(PauseWindow::kMainPanelId), nullptr);
}

// The item entry as the message box's layout sets it up.
TEST(ItemListSlotTest, PriceGroupFollowsTheBuyTypeUntilOwned) {
    // Buy type 1 shows the jewel and the item's price, 2 and 3 show a fixed word, and 4 shows the
    // video mark with an empty label. Type 0 and owned items hide the whole price group, and the
    // unknown type 7 shows the group with neither mark.
    test::TempFolder data;
    test::TestClient client(data);
    ASSERT_TRUE(client.Build());
    ItemListSlot* slot = GUI_IDManager::FindInID<ItemListSlot>(MessageBoxManager::kItemSlotId);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->m_BuyPriceLabel, nullptr);
    ASSERT_NE(slot->m_PriceRoot, nullptr);

    struct Case {
        int buyType;
        int owned;
        bool price;
        bool jewel;
        bool video;
        // "keep" means that SetData must not have touched the label.
        std::string label;
    };
    const Case cases[] = {
        {1, 0, true, true, false, "300"},    {2, 0, true, false, false, "Alb"},
        {3, 0, true, false, false, "1st"},   {4, 0, true, false, true, ""},
        {1, 1, false, false, false, "keep"}, {4, 1, false, false, false, "keep"},
        {0, 0, false, false, false, "keep"}, {7, 0, true, false, false, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("buy type " + std::to_string(c.buyType) + " owned " + std::to_string(c.owned));
        ItemTable item;
        item.index = 77;
        item.IconFileName = "icon_77";
        item.m_BuyType = c.buyType;
        item.m_isBuy = c.owned;
        item.m_isPrice = 300;
        item.m_iPoint = 1250;
        // The label and both marks are set before each case, so that a mark found hidden was
        // hidden by SetData, and one case can't pass on what the last one left.
        slot->m_BuyPriceLabel->SetText("keep");
        slot->m_RubyRoot->SetActive(true);
        slot->m_AdsRoot->SetActive(true);
        slot->SetData(&item);
        EXPECT_EQ(slot->m_pITM, &item);
        EXPECT_EQ(slot->m_ItemImageSprite->m_SpriteName, "icon_77");
        EXPECT_EQ(slot->m_PriceRoot->ActiveSelf(), c.price);
        EXPECT_EQ(slot->m_RubyRoot->ActiveSelf(), c.jewel);
        EXPECT_EQ(slot->m_AdsRoot->ActiveSelf(), c.video);
        EXPECT_EQ(slot->m_BuyPriceLabel->Text(), c.label);
        EXPECT_EQ(slot->m_PointLabel->Text(), "1250");
        // The slot stores the address of an item that dies at the end of this pass, so the pointer
        // is cleared first.
        slot->m_pITM = nullptr;
    }

    // The message box's picture is no outfit list: its check mark is left alone.
    ItemTable worn;
    // Turned on beforehand, so that a SetData that switched it off would be noticed.
    slot->m_CheckObj->SetActive(true);
    slot->SetData(&worn);
    EXPECT_TRUE(slot->m_CheckObj->ActiveSelf());
    EXPECT_FALSE(slot->m_isOutfitEntry);
    slot->SetData(nullptr);
    EXPECT_EQ(slot->m_pITM, &worn) << "no item changes nothing";
    // Declared after the client, worn is destroyed before it; without this line the slot would
    // hold a dangling pointer while the scene is torn down.
    slot->m_pITM = nullptr;
}

}  // namespace
}  // namespace stylist
