// The character display: parts made from their layered resources, drawing
// orders above the enclosing panel, only differing slots rebuilt, the
// background behind the figure, and missing art showing nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "client/dressroom/CharSlot.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "tables/ItemTable.h"
#include "tests/client/dressroom/CharFixture.h"

namespace stylist {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class CharSlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each layer is given as order, x, y, width, height. The dress has one layer of order 2
        // and one of order 24, so the body's order of 10 falls between them and the dress must be
        // drawn both behind and in front of the figure.
        fx.WritePart("body", {{{10, 170, 60, 300, 880}}});
        fx.WritePart("dress_a", {{{2, 0, 0, 640, 960}}, {{24, 191, 353, 258, 369}}});
        fx.WritePart("dress_b", {{{24, 200, 360, 240, 360}}});
        fx.WritePart("hat", {{{42, 220, 40, 200, 120}}});
        // Backgrounds are single pictures among the sprites, not layered parts. An empty drawing
        // is enough, since the tests look at names and not at pixels.
        fx.WriteFile("assets/sprites/bg_room.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
        fx.WriteFile("assets/sprites/bg_stage.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
        // The second number is the category, which is also the outfit slot the item is worn in: 0
        // body, 5 dress, 12 hat, 17 background.
        fx.AddItem(0, 0, "body");
        fx.AddItem(250, 5, "dress_a");
        fx.AddItem(251, 5, "dress_b");
        fx.AddItem(600, 12, "hat");
        fx.AddItem(853, 17, "bg_room");
        fx.AddItem(854, 17, "bg_stage");
        // No part file is written for this one, so the item is known while its art is missing.
        fx.AddItem(700, 14, "no_such_part");

        engine::Node& panelNode = fx.Root().AddChild("Panel");
        panel = &panelNode.AddComponent<engine::Panel>();
        // A panel order other than zero makes it visible in the expected numbers that the slot
        // adds it to each layer.
        panel->m_SortingOrder = 3;
        engine::Node& bg = panelNode.AddChild("Bg");
        bgSprite = &bg.AddComponent<engine::Sprite>();
        bgRenderer = &bg.AddComponent<engine::SpriteRenderer>();
        // The slot has to sit below the panel to find it as the enclosing one. The background node
        // is its sibling, so the child counts in the tests cover costume parts only.
        slot = &panelNode.AddChild("Char").AddComponent<CharSlot>();
        slot->m_BgSprite = bgSprite;
        slot->m_BgTexture = bgRenderer;
    }

    // Starts from the default outfit, which wears body 0 and background 853, and overwrites the
    // given slots as pairs of slot and item. An empty list therefore means the default, not an
    // outfit with nothing on.
    DeckInfo Outfit(std::initializer_list<std::pair<int, int>> worn) {
        DeckInfo deck = DeckInfo::Default();
        for (auto [s, v] : worn) deck.m_CostumeIndex[static_cast<std::size_t>(s)] = v;
        return deck;
    }

    // Owns the app and its scene; the pointers below only borrow nodes and components from it.
    test::CharFixture fx;
    engine::Panel* panel = nullptr;
    engine::Sprite* bgSprite = nullptr;
    engine::SpriteRenderer* bgRenderer = nullptr;
    CharSlot* slot = nullptr;
};

TEST_F(CharSlotTest, PartsAreMadeFromTheirLayersAbovethePanel) {
    slot->SetCostume(Outfit({{5, 250}}));
    ASSERT_NE(slot->m_CurSetCostumObj[5], nullptr);
    EXPECT_EQ(slot->m_ParentPanel, panel);
    EXPECT_EQ(slot->node().ChildCount(), 2u);  // body and dress; the background has no part
    EXPECT_EQ(slot->m_CurSetCostumObj[17], nullptr);
    // The background's item is remembered like any other, although no object is made for it.
    EXPECT_EQ(slot->m_CurSetItemTable[17]->index, 853);

    engine::Node& dress = *slot->m_CurSetCostumObj[5];
    EXPECT_EQ(dress.Parent(), &slot->node());
    EXPECT_EQ(dress.localPosition.x, 0.0f);
    EXPECT_EQ(dress.localPosition.y, 0.0f);
    ASSERT_EQ(dress.ChildCount(), 2u);
    auto* back = dress.Child(0)->GetComponent<engine::SpriteRenderer>();
    auto* front = dress.Child(1)->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(back->sortingOrder, 15);  // 2 + panel 3 + 10
    // The front layer is 24 + 3 + 10.
    EXPECT_EQ(front->sortingOrder, 37);
    EXPECT_EQ(front->m_ImagePath, "assets/parts/dress_a_1.svg");
    // Canvas pixels (top-left, y down) to centre origin, y up.
    EXPECT_FLOAT_EQ(dress.Child(1)->localPosition.x, 191 + 129 - 320.0f);
    // A layer is placed by its centre. Across, 191 + 129 is 320, the middle of the 640 wide
    // canvas, so x is 0. Down, 353 + 184.5 is 537.5, and 480 less that gives -57.5, a little below
    // the middle.
    EXPECT_FLOAT_EQ(dress.Child(1)->localPosition.y, 480 - (353 + 184.5f));
    EXPECT_FLOAT_EQ(front->m_Size.x, 258.0f);
    EXPECT_EQ(bgSprite->m_SpriteName, "bg_room");
    EXPECT_EQ(bgRenderer->m_SpriteName, "bg_room");
}

TEST_F(CharSlotTest, PartsDrawInTheirOrderAboveThePanelsWidgets) {
    slot->SetCostume(Outfit({{5, 250}, {12, 600}}));
    engine::DrawList list;
    list.Build(fx.Root());
    std::vector<std::string> drawn;
    for (const engine::DrawCommand& command : list.Commands()) {
        // A command names either an image file or a sprite. The background appears twice in the
        // result because its node carries both a widget and a renderer, each with the same
        // picture.
        if (!command.imagePath.empty()) drawn.push_back(command.imagePath);
        if (!command.sprite.empty()) drawn.push_back(command.sprite);
    }
    // The background (a widget at the panel's order) first, then the layers by order: 2, 10, 24, 42.
    EXPECT_EQ(drawn, (std::vector<std::string>{"bg_room", "bg_room", "assets/parts/dress_a_0.svg",
                                               "assets/parts/body_0.svg", "assets/parts/dress_a_1.svg",
                                               "assets/parts/hat_0.svg"}));
}

TEST_F(CharSlotTest, OnlyDifferingSlotsAreRebuilt) {
    DeckInfo deck = Outfit({{5, 250}, {12, 600}});
    slot->SetCostume(deck);
    // The count only grows, so later checks compare against this value to see how many parts a
    // change cost.
    const int made = slot->PartsMade();
    // The nodes themselves are remembered, since equal item numbers alone would not show that a
    // part was left in place.
    engine::Node* body = slot->m_CurSetCostumObj[0];
    engine::Node* hat = slot->m_CurSetCostumObj[12];

    slot->UpdateCharCostume(deck);
    EXPECT_EQ(slot->PartsMade(), made) << "the same outfit makes nothing";

    deck.m_CostumeIndex[5] = 251;
    slot->UpdateCharCostume(deck);
    // Only the dress differs, so one part is made; the body and hat stay the very same nodes.
    EXPECT_EQ(slot->PartsMade(), made + 1);
    EXPECT_EQ(slot->m_CurSetItemTable[5]->index, 251);
    EXPECT_EQ(slot->m_CurSetCostumObj[0], body);
    EXPECT_EQ(slot->m_CurSetCostumObj[12], hat);
    EXPECT_EQ(slot->node().ChildCount(), 3u) << "the old dress is gone";

    deck.m_CostumeIndex[5] = -1;
    slot->UpdateCharCostume(deck);
    EXPECT_EQ(slot->m_CurSetCostumObj[5], nullptr);
    EXPECT_EQ(slot->m_CurSetItemTable[5], nullptr);
    EXPECT_EQ(slot->node().ChildCount(), 2u);

    // SetCostume starts from nothing: every part is made again.
    slot->SetCostume(deck);
    // One for the second dress, then two for the body and hat, which are made again even though
    // nothing about them changed.
    EXPECT_EQ(slot->PartsMade(), made + 1 + 2);
    EXPECT_EQ(slot->node().ChildCount(), 2u);
}

TEST_F(CharSlotTest, BackgroundFollowsSlot17AndSurvivesEmptySlotsAndRebuilds) {
    slot->SetCostume(Outfit({{17, 854}}));
    EXPECT_EQ(bgSprite->m_SpriteName, "bg_stage");
    DeckInfo noBg = Outfit({});
    // The default outfit would bring back 853, so the slot has to be emptied explicitly.
    noBg.m_CostumeIndex[17] = -1;
    slot->UpdateCharCostume(noBg);
    EXPECT_EQ(bgSprite->m_SpriteName, "bg_stage");
    slot->SetCostume(noBg);  // a reused display keeps its background
    EXPECT_EQ(bgSprite->m_SpriteName, "bg_stage");
    // Only a real item in slot 17 replaces the picture; here the default 853 does.
    slot->UpdateCharCostume(Outfit({}));
    EXPECT_EQ(bgSprite->m_SpriteName, "bg_room");
}

TEST_F(CharSlotTest, MissingArtAndUnknownItemsShowNothingAndTheRestStillShows) {
    // The image name leads out of the parts folder, so the whole part is refused and the log names
    // it.
    fx.WriteFile("assets/parts/broken.json",
                 "{\"layers\": [{\"image\": \"../../secret\", \"x\": 0, \"y\": 0, "
                 "\"width\": 1, \"height\": 1, \"order\": 0}]}");
    fx.AddItem(800, 16, "broken");
    fx.AddItem(855, 17, "not_a_picture");
    base::ScopedLogCapture log;
    // Each slot fails in its own way: 14 has no part file, 16 a refused one, 9 an index not in the
    // table and 17 a picture that doesn't exist. The dress in slot 5 must show all the same.
    DeckInfo deck = Outfit({{5, 250}, {14, 700}, {16, 800}, {9, 123456}, {17, 855}});
    deck.m_CostumeIndex.push_back(600);  // a 21st entry is ignored
    slot->SetCostume(deck);
    EXPECT_EQ(slot->m_CurSetCostumObj[14], nullptr);
    EXPECT_EQ(slot->m_CurSetCostumObj[16], nullptr);
    EXPECT_EQ(slot->m_CurSetItemTable[9], nullptr);
    EXPECT_NE(slot->m_CurSetCostumObj[5], nullptr);
    EXPECT_EQ(slot->node().ChildCount(), 2u);
    EXPECT_EQ(bgRenderer->m_SpriteName, "") << "no picture of that name";
    EXPECT_THAT(log.Text(), HasSubstr("broken"));

    // A short outfit touches only the slots it covers.
    DeckInfo shortOutfit;
    // Three entries cover slots 0 to 2. Slot 5 is not mentioned, which differs from -1: the dress
    // stays on.
    shortOutfit.m_CostumeIndex = {0, -1, -1};
    slot->UpdateCharCostume(shortOutfit);
    EXPECT_NE(slot->m_CurSetCostumObj[5], nullptr);
}

TEST(CharPartLibraryTest, ParseChecksEveryLayer) {
    CharPartLibrary::Part part;
    std::string error;
    // A part without layers is valid and simply draws nothing.
    EXPECT_TRUE(CharPartLibrary::Parse(R"({"layers": []})", "assets/parts", part, error));
    EXPECT_THAT(part.layers, IsEmpty());
    // In order: no text, a list instead of an object, a layer without its image, a number given as
    // text, a negative width, and an image inside a subfolder.
    for (const char* bad : {
             "",
             "[]",
             R"({"layers": [{"x": 0}]})",
             R"({"layers": [{"image": "a.svg", "x": "0", "y": 0, "width": 1, "height": 1, "order": 0}]})",
             R"({"layers": [{"image": "a.svg", "x": 0, "y": 0, "width": -1, "height": 1, "order": 0}]})",
             R"({"layers": [{"image": "sub/a.svg", "x": 0, "y": 0, "width": 1, "height": 1, "order": 0}]})",
         }) {
        EXPECT_FALSE(CharPartLibrary::Parse(bad, "assets/parts", part, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace stylist
