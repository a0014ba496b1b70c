// The one outfit and everything that shows it: the room's grid, the preset
// rows and the message box follow every change of the outfit and of what is
// owned; undo and redo walk back every kind of change but never a purchase;
// previewed items stay off the server and the local state; the tabs and
// sub-tabs answer the player's own presses only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/app/GUI_IDManager.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/ItemSubTabSlot.h"
#include "client/dressroom/ItemTabSlot.h"
#include "client/dressroom/PresetSlot.h"
#include "client/dressroom/PreviewWindow.h"
#include "client/dressroom/RandomLook.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "tables/PresetTable.h"
#include "tables/SubCategoryTable.h"
#include "tests/client/dressroom/DressFixture.h"

namespace stylist::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kHairSlot = 2;

// The entries on show whose check mark, price or video mark disagrees with
// the outfit and ownership, each named with what it shows.
std::vector<std::string> Stale(const std::vector<ItemListSlot*>& entries) {
    std::vector<std::string> stale;
    const OutfitEditor& editor = *Main::m_OutfitEditor;
    for (const ItemListSlot* entry : entries) {
        if (!entry->node().ActiveInHierarchy() || entry->m_pITM == nullptr) continue;
        const ItemTable& item = *entry->m_pITM;
        const bool worn = editor.IsWorn(item);
        const bool priced = item.m_isBuy == 0 && item.m_BuyType > 0;
        const std::string name = "item " + std::to_string(item.index);
        if (entry->m_CheckObj->ActiveSelf() != worn)
            stale.push_back(name + (worn ? " unchecked" : " checked"));
        if (entry->m_PriceRoot->ActiveSelf() != priced)
            stale.push_back(name + (priced ? " unpriced" : " priced"));
        if (item.m_BuyType == ItemListSlot::kBuyVideo && priced && !entry->m_BuyPriceLabel->Text().empty())
            stale.push_back(name + " shows a price beside the video mark: " + entry->m_BuyPriceLabel->Text());
    }
    return stale;
}

std::vector<ItemListSlot*> RoomEntries() {
    std::vector<ItemListSlot*> entries;
    for (ItemListSlot* slot : Main::m_SelectCharWindow->m_SlotList2)
        if (slot->m_isUse) entries.push_back(slot);
    return entries;
}

std::vector<ItemListSlot*> PreviewEntries() {
    std::vector<ItemListSlot*> entries;
    for (PresetSlot* row : Main::m_PreviewWindow->m_SlotList)
        if (row->m_isUse)
            for (ItemListSlot* slot : row->m_ItemListSlot) entries.push_back(slot);
    return entries;
}

int CheckedCount(const std::vector<ItemListSlot*>& entries) {
    int checked = 0;
    for (const ItemListSlot* entry : entries)
        checked += entry->node().ActiveInHierarchy() && entry->m_CheckObj->ActiveSelf() ? 1 : 0;
    return checked;
}

// Items of a slot, shown in lists, in table order.
std::vector<ItemTable*> ItemsOfSlot(DressClient& client, int slot) {
    std::vector<ItemTable*> items;
    for (const auto& item : client.Tables().m_ITM)
        if (item != nullptr && item->m_isShow != 0 && item->m_iSTOIndex == 0 &&
            OutfitEditor::SlotOf(*item) == slot)
            items.push_back(item.get());
    return items;
}

ItemTable& Shape(ItemTable& item, int buyType, int owned, int price = 0) {
    item.m_BuyType = buyType;
    item.m_isBuy = owned;
    item.m_isPrice = price;
    return item;
}

class Outfits : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_unique<DressClient>(data);
        client->User().SetJewel(1000);
        Room().OpenWindow();
        client->Frames(3);  // the video asked for at start has loaded
        client->ClearMessages();
    }
    SelectCharWindow& Room() { return client->Room(); }
    OutfitEditor& Editor() { return client->Editor(); }
    std::vector<int> Worn() { return Editor().m_CurDeckInfo.m_CostumeIndex; }
    std::string StateLine() {
        const std::string text = data.Read(OutfitEditor::kCostumeStateFile);
        return text.substr(0, text.find('\n'));
    }
    void Tap(engine::Node& node) {
        const ScriptRunner::Outcome tapped = client->Tap(node);
        ASSERT_TRUE(tapped.ok) << tapped.found;
    }
    void TapId(int id) {
        const ScriptRunner::Outcome tapped = client->Tap(id);
        ASSERT_TRUE(tapped.ok) << id << ": " << tapped.found;
    }
    // Ctrl held with `key` for a frame, as the desktop's keyboard gives them.
    void Chord(engine::Key key) {
        engine::Input& keys = *client->app->GetPlatform().input;
        keys.InjectKey(engine::Key::Ctrl, true);
        keys.InjectKey(key, true);
        client->Frames(1);
        keys.InjectKey(key, false);
        keys.InjectKey(engine::Key::Ctrl, false);
        client->Frames(1);
    }
    ItemTabSlot* TabOf(int slot) {
        for (ItemTabSlot* tab : Room().m_SlotList_R)
            if (tab->m_isUse && tab->m_pCAT != nullptr && tab->m_pCAT->m_Index == slot) return tab;
        ADD_FAILURE() << "no tab for slot " << slot;
        return nullptr;
    }
    void Buy(const ItemTable& item) {
        client->AnswerYes();
        client->Frames(10);
        ASSERT_EQ(client->LastCommand(), "buyitem");
        client->Reply(DressClient::AnswerLine("buyitem", "1", std::to_string(item.index) + "`700&"));
        client->ClearMessages();
    }

    TempFolder data;
    std::unique_ptr<DressClient> client;
};

// Each change of the outfit or of what is owned shows at once in the list
// on show, without a refill: no leftover check mark, price or video price.
TEST_F(Outfits, TheListOnShowFollowsEveryChange) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    ASSERT_GE(hair.size(), 4u);
    Room().ClickItemTab(&client->Category(kHairSlot));
    Room().ClickSubItemTab(nullptr);  // every hair item in one list
    for (ItemTable* item : hair) Shape(*item, 0, 1);
    Shape(*hair[2], ItemListSlot::kBuyJewel, 0, 100);
    Shape(*hair[3], ItemListSlot::kBuyVideo, 0);
    Room().UpdateItemList();
    hair[0]->m_pItemListSlot->ClickBtn();
    ASSERT_THAT(Stale(RoomEntries()), IsEmpty());

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"load a saved outfit",
         [&] {
             DeckListWindow& decks = client->Decks();
             decks.m_LoadDeckInfo = DeckInfo::Default();
             decks.m_LoadDeckInfo.m_CostumeIndex[kHairSlot] = hair[1]->index;
             decks.LoadDeck();
         }},
        {"reset", [&] { Room().ClickResetBtn(); }},
        {"buy from the preset preview",
         [&] {
             Main::m_PreviewWindow->OpenWindow();
             ItemListSlot& entry = *Main::m_PreviewWindow->m_SlotList[0]->m_ItemListSlot[0];
             Shape(*entry.m_pITM, ItemListSlot::kBuyJewel, 0, 50);
             entry.UpdateSelf();
             entry.ClickBtn();
             Buy(*entry.m_pITM);
             EXPECT_THAT(Stale(PreviewEntries()), IsEmpty());
             Main::m_PreviewWindow->CloseWindow();
         }},
        {"buy in the room",
         [&] {
             hair[2]->m_pItemListSlot->ClickBtn();
             Buy(*hair[2]);
         }},
        {"unlock by a video",
         [&] {
             hair[3]->m_pItemListSlot->ClickBtn();
             Buy(*hair[3]);
         }},
        {"undo", [&] { Editor().Undo(); }},
        {"redo", [&] { Editor().Redo(); }},
        {"a random look", [&] { Editor().RandomLook(false, 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_THAT(Stale(RoomEntries()), IsEmpty());
        EXPECT_LE(CheckedCount(RoomEntries()), 1);
    }
    EXPECT_EQ(hair[2]->m_isBuy, 1);
    EXPECT_EQ(hair[3]->m_isBuy, 1);
}

// A try-on in the preview, closing it and choosing another sub-tab left the
// old entry checked beside the new one.
TEST_F(Outfits, APreviewTryOnLeavesOneCheckAfterClosingAndASubTab) {
    Room().ClickItemTab(&client->Category(kHairSlot));
    const std::vector<ItemListSlot*> before = RoomEntries();
    ASSERT_FALSE(before.empty());
    before[0]->m_pITM->m_isBuy = 1;
    before[0]->ClickBtn();

    Main::m_PreviewWindow->OpenWindow();
    ItemListSlot* hairEntry = nullptr;
    for (ItemListSlot* entry : PreviewEntries())
        if (entry->node().ActiveSelf() && OutfitEditor::SlotOf(*entry->m_pITM) == kHairSlot)
            hairEntry = entry;
    ASSERT_NE(hairEntry, nullptr) << "no preset shows a hair item";
    hairEntry->m_pITM->m_isBuy = 1;
    hairEntry->ClickBtn();
    EXPECT_EQ(Worn()[kHairSlot], hairEntry->m_pITM->index);
    EXPECT_THAT(Stale(PreviewEntries()), IsEmpty());
    Main::m_PreviewWindow->CloseWindow();
    EXPECT_THAT(Stale(RoomEntries()), IsEmpty()) << "the room's list behind the preview";

    for (ItemSubTabSlot* sub : Room().m_SlotList_Color) {
        if (!sub->m_isUse) continue;
        sub->Click();
        EXPECT_THAT(Stale(RoomEntries()), IsEmpty());
        EXPECT_LE(CheckedCount(RoomEntries()), 1);
    }
}

// An unowned item's press asks to buy it; the worn item keeps its check.
TEST_F(Outfits, PressingAnUnownedItemKeepsTheWornItemsCheck) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    Room().ClickItemTab(&client->Category(kHairSlot));
    Room().ClickSubItemTab(nullptr);
    Shape(*hair[0], 0, 1);
    Shape(*hair[1], ItemListSlot::kBuyJewel, 0, 100);
    Room().UpdateItemList();
    hair[0]->m_pItemListSlot->ClickBtn();
    ASSERT_TRUE(hair[0]->m_pItemListSlot->m_CheckObj->ActiveSelf());
    hair[1]->m_pItemListSlot->ClickBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].type, GameMessageType::BuyItem);
    EXPECT_TRUE(hair[0]->m_pItemListSlot->m_CheckObj->ActiveSelf());
    EXPECT_EQ(Worn()[kHairSlot], hair[0]->index);
}

// A video item in an entry that showed a jewel price before, in the grid
// and in the unlock question: the video mark and no price.
TEST_F(Outfits, AVideoItemShowsItsMarkAndNoLeftoverPrice) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    Room().ClickItemTab(&client->Category(kHairSlot));
    Room().ClickSubItemTab(nullptr);
    Shape(*hair[0], ItemListSlot::kBuyJewel, 0, 140);
    Room().UpdateItemList();
    ItemListSlot* entry = hair[0]->m_pItemListSlot;
    ASSERT_EQ(entry->m_BuyPriceLabel->Text(), "140");
    Shape(*hair[0], ItemListSlot::kBuyVideo, 0);
    Room().UpdateItemList();
    ASSERT_EQ(hair[0]->m_pItemListSlot, entry) << "the same pooled entry";
    EXPECT_TRUE(entry->m_AdsRoot->ActiveSelf());
    EXPECT_FALSE(entry->m_RubyRoot->ActiveSelf());
    EXPECT_EQ(entry->m_BuyPriceLabel->Text(), "");

    // The question's picture showed a jewel item before.
    ItemListSlot* picture = GUI_IDManager::FindInID<ItemListSlot>(MessageBoxManager::kItemSlotId);
    ASSERT_NE(picture, nullptr);
    picture->SetData(&Shape(*hair[1], ItemListSlot::kBuyJewel, 0, 90));
    entry->ClickBtn();
    client->Frames(1);
    ASSERT_TRUE(client->Box().isShow);
    EXPECT_EQ(picture->m_pITM, hair[0]);
    EXPECT_TRUE(picture->m_AdsRoot->ActiveSelf());
    EXPECT_EQ(picture->m_BuyPriceLabel->Text(), "");
}

// An entry on show outside the outfit lists (here the message box's picture,
// as a job's reward or the ranking's prize show theirs) drops the price of
// what was just bought.
TEST_F(Outfits, EntriesOutsideTheListsDropThePriceOfWhatIsBought) {
    ItemTable& item = Shape(*ItemsOfSlot(*client, kHairSlot)[1], ItemListSlot::kBuyJewel, 0, 90);
    ItemListSlot* picture = GUI_IDManager::FindInID<ItemListSlot>(MessageBoxManager::kItemSlotId);
    ASSERT_NE(picture, nullptr);
    client->Box().Add_Message(GameMessageType::NorMessage, "look", item.index);
    client->Frames(1);
    ASSERT_EQ(picture->m_pITM, &item);
    ASSERT_TRUE(picture->m_PriceRoot->ActiveInHierarchy());
    Room().RES_buyitem("1", std::to_string(item.index) + "`10&");
    EXPECT_FALSE(picture->m_PriceRoot->ActiveSelf());
}

// Opening the room selects its first tab and sub-tab without a sound; a
// sub-tab the player picks before the delayed refresh stays picked.
TEST_F(Outfits, TheTabsAnswerThePlayersOwnPressesOnly) {
    Room().CloseWindow();
    client->audio->Clear();
    Room().m_UpdateColorTabFirstTime = true;
    Room().OpenWindow();
    client->Frames(2);
    auto tabSounds = [&] {
        int count = 0;
        for (const auto& effect : client->audio->EffectsPlayed())
            count += effect.clip == SFXManager::kTabSound;
        client->audio->Clear();
        return count;
    };
    EXPECT_EQ(tabSounds(), 0) << "opening the room";

    std::vector<ItemSubTabSlot*> subs;
    for (ItemSubTabSlot* sub : Room().m_SlotList_Color)
        if (sub->m_isUse) subs.push_back(sub);
    ASSERT_GE(subs.size(), 2u);
    ASSERT_EQ(Editor().m_pCurSCA, subs[0]->m_pSCA);
    client->RunFor(0.5);
    Tap(subs[1]->node());
    EXPECT_EQ(tabSounds(), 1);
    client->RunFor(2.0);
    EXPECT_EQ(Editor().m_pCurSCA, subs[1]->m_pSCA) << "the delayed refresh kept the player's choice";
}

// Every kind of change is one step back and forth; a purchase in between
// stays bought, and the local state follows what is worn.
TEST_F(Outfits, UndoAndRedoWalkEveryKindOfChangeButNeverAPurchase) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    std::vector<ItemTable*> tops = ItemsOfSlot(*client, 3);
    for (ItemTable* item : hair) item->m_isBuy = 1;
    for (ItemTable* item : tops) item->m_isBuy = 1;
    Room().ClickItemTab(&client->Category(kHairSlot));
    Room().ClickSubItemTab(nullptr);
    ASSERT_FALSE(Editor().CanUndo());

    std::vector<std::vector<int>> seen{Worn()};
    auto step = [&](const char* what, const std::function<void()>& act) {
        SCOPED_TRACE(what);
        act();
        EXPECT_NE(Worn(), seen.back()) << what << " changed nothing";
        seen.push_back(Worn());
    };
    step("try on", [&] { hair[0]->m_pItemListSlot->ClickBtn(); });
    step("take off", [&] { Room().ClickItem(nullptr); });
    step("try on again", [&] { hair[1]->m_pItemListSlot->ClickBtn(); });
    step("reset", [&] { Room().ClickResetBtn(); });
    step("load a saved outfit", [&] {
        DeckInfo saved = DeckInfo::Default();
        saved.m_CostumeIndex[3] = tops[0]->index;
        Room().SetChar(saved);
    });
    step("a preset", [&] {
        Main::m_PreviewWindow->OpenWindow();
        Main::m_PreviewWindow->m_SlotList[0]->ClickWearBtn();
        Main::m_PreviewWindow->CloseWindow();
    });
    step("an outfit code", [&] {
        std::vector<int> coded = DeckInfo::Default().m_CostumeIndex;
        coded[kHairSlot] = hair[2]->index;
        Editor().Load(coded, OutfitChange::Kind::Code);
    });
    step("a random look", [&] {
        for (std::uint32_t seed = 11; !Editor().RandomLook(false, seed); ++seed) {
        }
    });

    // A purchase is no step: the outfit stays, the item stays bought.
    ItemTable& bought = Shape(*hair[3], ItemListSlot::kBuyJewel, 0, 100);
    Room().ClickItem(&bought);
    Buy(bought);
    EXPECT_EQ(Worn(), seen.back());

    // Back to the start by the button, then forth again by Ctrl+Y.
    for (std::size_t back = seen.size() - 1; back-- > 0;) {
        TapId(SelectCharWindow::kUndoBtnId);
        EXPECT_EQ(Worn(), seen[back]) << "undo to step " << back;
        EXPECT_EQ(StateLine(), Editor().GetOwnedDeckString()) << "the local state follows";
    }
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_FALSE(Room().m_UndoBtn->IsInteractable()) << "nothing left to undo";
    EXPECT_EQ(bought.m_isBuy, 1);
    EXPECT_EQ(client->User().m_HaveJewel, 700);
    for (std::size_t forth = 1; forth < seen.size(); ++forth) {
        Chord(engine::Key::Y);
        EXPECT_EQ(Worn(), seen[forth]) << "redo to step " << forth;
    }
    EXPECT_FALSE(Editor().CanRedo());

    // Ctrl+Z undoes; a new change then drops what could be redone.
    Chord(engine::Key::Z);
    EXPECT_EQ(Worn(), seen[seen.size() - 2]);
    hair[0]->m_pItemListSlot->ClickBtn();
    EXPECT_FALSE(Editor().CanRedo());

    // Fifty steps deep.
    for (int i = 0; i < 60; ++i) hair[static_cast<std::size_t>(i % 2)]->m_pItemListSlot->ClickBtn();
    EXPECT_EQ(Editor().UndoSteps(), static_cast<std::size_t>(OutfitEditor::kUndoDepth));
}

// A look with unowned items is a preview: the question says what is left
// out, and the server, the contest and the local state get owned items only.
TEST_F(Outfits, PreviewedItemsStayOffTheServerAndTheLocalState) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    std::vector<ItemTable*> tops = ItemsOfSlot(*client, 3);
    Shape(*hair[0], 0, 1);
    Shape(*tops[0], ItemListSlot::kBuyJewel, 0, 500);
    std::vector<int> look = DeckInfo::Default().m_CostumeIndex;
    look[kHairSlot] = hair[0]->index;
    look[3] = tops[0]->index;
    Editor().Load(look, OutfitChange::Kind::Preset);
    EXPECT_EQ(Worn()[3], tops[0]->index) << "worn as a preview";
    EXPECT_EQ(Editor().PreviewCount(), 1);
    std::vector<int> owned = look;
    owned[3] = -1;
    DeckInfo ownedDeck;
    ownedDeck.m_CostumeIndex = owned;
    const std::string ownedString = ownedDeck.GetCostumeString();
    EXPECT_EQ(StateLine(), ownedString);
    EXPECT_EQ(Room().GetCurDeckString(), ownedString);

    Room().ClickSaveBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text,
              engine::Format(Main::m_ErrorList->GetErrorText(SelectCharWindow::kTextSavePreviewAsk), 1));
    client->AnswerYes();
    client->Frames(2);
    ASSERT_EQ(client->LastCommand(), "savecostume");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"CostumeIndex\":\"" + ownedString + "\""));
    client->Drain();
    client->ClearMessages();

    Room().ClickUploadContestBtn();
    ASSERT_EQ(client->Messages().size(), 1u);
    EXPECT_EQ(client->Messages()[0].text,
              engine::Format(Main::m_ErrorList->GetErrorText(SelectCharWindow::kTextUploadPreviewAsk), 1));
    client->AnswerYes();
    client->Frames(2);
    ASSERT_EQ(client->LastCommand(), "uploadcontest");
    EXPECT_THAT(client->LastJson(), HasSubstr("\"CostumeIndex\":\"" + ownedString + "\""));
}

// The lock button of a worn slot's tab keeps that slot through random looks.
TEST_F(Outfits, ALockedTabsSlotKeepsItsItemThroughRandomLooks) {
    std::vector<ItemTable*> hair = ItemsOfSlot(*client, kHairSlot);
    for (ItemTable* item : hair) item->m_isBuy = 1;
    ItemTabSlot* tab = TabOf(kHairSlot);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->m_LockBtn, nullptr);
    EXPECT_FALSE(tab->m_LockBtn->node().ActiveSelf()) << "nothing worn, nothing to lock";
    Room().ClickItemTab(&client->Category(kHairSlot));
    Room().ClickSubItemTab(nullptr);
    hair[1]->m_pItemListSlot->ClickBtn();
    ASSERT_TRUE(tab->m_LockBtn->node().ActiveSelf());
    Tap(tab->m_LockBtn->node());
    EXPECT_TRUE(Editor().IsLocked(kHairSlot));
    EXPECT_EQ(Editor().m_pCurCAT, &client->Category(kHairSlot)) << "the lock is no tab press";
    for (int look = 0; look < 20; ++look) {
        TapId(SelectCharWindow::kRandomBtnId);
        EXPECT_EQ(Worn()[kHairSlot], hair[1]->index);
        client->ClearMessages();  // "nothing to change", now and then
    }
    Tap(tab->m_LockBtn->node());
    EXPECT_FALSE(Editor().IsLocked(kHairSlot));
}

// Random looks over many seeds and lock patterns, from owned items and from
// every item: the outfit rules hold, locked and untouched slots keep their
// items, and a seed repeats its look.
TEST_F(Outfits, RandomLooksKeepTheRulesAndTheLocksOverManySeeds) {
    using Rules = RandomLookRules;
    const auto& roles = Rules::kAccessories;
    for (const bool anyItem : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (anyItem ? " any item" : " owned only"));
            // A lock pattern of the seed over the decided slots and one other.
            for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot)
                Editor().m_Locked[static_cast<std::size_t>(slot)] =
                    ((seed * 2654435761u) >> (slot + 3)) % 5 == 0;
            const std::vector<int> before = Worn();
            Editor().RandomLook(anyItem, seed);
            const std::vector<int> look = Worn();
            auto worn = [&](int slot) { return look[static_cast<std::size_t>(slot)] != DeckInfo::kEmpty; };
            auto locked = [&](int slot) { return Editor().IsLocked(slot); };
            for (int slot = 0; slot < DeckInfo::kSlotCount; ++slot) {
                const int value = look[static_cast<std::size_t>(slot)];
                if (locked(slot) || !Rules::IsDecided(slot)) {
                    EXPECT_EQ(value, before[static_cast<std::size_t>(slot)]) << "slot " << slot << " kept";
                    continue;
                }
                if (value == DeckInfo::kEmpty) continue;
                const ItemTable* item = client->Tables().Find_ITM_Table(value);
                ASSERT_NE(item, nullptr) << "slot " << slot;
                EXPECT_EQ(OutfitEditor::SlotOf(*item), slot);
                EXPECT_NE(item->m_isShow, 0);
                if (!anyItem) {
                    EXPECT_NE(item->m_isBuy, 0) << "item " << value << " is not owned";
                }
            }
            // Hair, socks and shoes are always chosen where there is a choice.
            for (int slot : {Rules::kHair, Rules::kSocks, Rules::kShoes}) {
                if (!locked(slot)) {
                    EXPECT_TRUE(worn(slot)) << "slot " << slot;
                }
            }
            // Never a dress with a top or a bottom, unless the player's locks keep both.
            const bool forced = locked(Rules::kDress) && worn(Rules::kDress) &&
                                ((locked(Rules::kTop) && worn(Rules::kTop)) ||
                                 (locked(Rules::kBottom) && worn(Rules::kBottom)));
            if (!forced) {
                EXPECT_FALSE(worn(Rules::kDress) && (worn(Rules::kTop) || worn(Rules::kBottom)));
            }
            EXPECT_TRUE(worn(Rules::kDress) || worn(Rules::kTop) || worn(Rules::kBottom)) << "dressed";
            int accessories = 0;
            int lockedAccessories = 0;
            for (int slot : roles) {
                accessories += worn(slot) ? 1 : 0;
                lockedAccessories += locked(slot) && worn(slot) ? 1 : 0;
            }
            EXPECT_LE(accessories, std::max(Rules::kMaxAccessories, lockedAccessories));

            // The same seed over the same outfit gives the same look.
            Editor().Load(before, OutfitChange::Kind::Code);
            Editor().RandomLook(anyItem, seed);
            EXPECT_EQ(Worn(), look);
        }
    }
}

}  // namespace
}  // namespace stylist::test
