/*
 * Checks scrolling over a list of rows, then easing curves and the tweens that follow them. The
 * scroll tests share a fixture that wires a panel, scroll view, grid and bar together and can
 * change the number of rows, after which the view has to be told to update. They compare world
 * positions, since scrolling moves the view's node while the clip must stay put. The tween tests
 * advance time by hand, so each value can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"

namespace engine {
namespace {

// A 200 x 300 vertical list: a clipping panel with a scroll view, a grid of
// 100-high rows whose first row pokes 25 units above the clip.
struct ScrollFixture : ::testing::Test {
    Node root{"root"};
    Node& view = root.AddChild("View");
    Panel& panel = view.AddComponent<Panel>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    Node& gridNode = view.AddChild("Grid");
    Grid& grid = gridNode.AddComponent<Grid>();
    ScrollBar& bar = root.AddChild("Bar").AddComponent<ScrollBar>();

    // The clip covers y from -150 to 150. With the grid at 125, the first row spans 75 to 175, so
    // ResetPosition has something to correct. The cell size must be set before Fill, because Fill
    // lays out the grid.
    void SetUp() override {
        panel.m_Clipping = true;
        panel.m_ClipRect = Rect{{0, 0}, {200, 300}};
        scroll.m_VerticalBar = &bar;
        gridNode.localPosition = {0, 125};
        grid.m_CellWidth = 200;
        grid.m_CellHeight = 100;
        grid.m_MaxPerLine = 1;
        Fill(5);
    }
    // Rows are never removed: missing ones are added and surplus ones hidden. Fill(2) after five
    // rows leaves five nodes with three inactive, and Fill(8) then adds three and shows them all.
    void Fill(int rows) {
        while (static_cast<int>(gridNode.ChildCount()) < rows) {
            gridNode.AddChild("row").AddComponent<Sprite>().m_Size = {200, 100};
        }
        for (std::size_t i = 0; i < gridNode.ChildCount(); ++i) {
            gridNode.Child(i)->SetActive(static_cast<int>(i) < rows);
        }
        // Has to follow the activity changes, since the grid gives cells to shown children only.
        grid.Reposition();
    }
    float FirstRowTop() { return gridNode.Child(0)->GetComponent<Sprite>()->WorldRect().Top(); }
};

TEST_F(ScrollFixture, ResetPutsTheFirstRowAtTheTopAndKeepsTheClipInPlace) {
    scroll.ResetPosition();
    EXPECT_FLOAT_EQ(FirstRowTop(), 150.0f);
    EXPECT_EQ(panel.WorldClipRect(), (Rect{{0, 0}, {200, 300}}));
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    // The bar shows the visible share of the content: 300 / 500 = 0.6.
    EXPECT_FLOAT_EQ(bar.m_BarSize, 0.6f);

    scroll.Scroll({40, 1000});  // only the vertical part counts, clamped to the end
    EXPECT_FLOAT_EQ(scroll.ScrollValue(), 1.0f);
    EXPECT_FLOAT_EQ(view.localPosition.x, 0.0f);
    Rect content;
    ASSERT_TRUE(scroll.ContentBounds(content));
    // The last row's bottom rests on the clip's bottom edge: the 1000 asked for was cut to the 500
    // - 300 = 200 units available.
    EXPECT_FLOAT_EQ(content.Bottom(), -150.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    // The view's node has moved by now, so the clip must have been shifted the opposite way to
    // stay in place on the screen.
    EXPECT_EQ(panel.WorldClipRect(), (Rect{{0, 0}, {200, 300}}));

    scroll.ResetPosition();
    EXPECT_FLOAT_EQ(FirstRowTop(), 150.0f);
}

TEST_F(ScrollFixture, BoundsFollowARefill) {
    scroll.ResetPosition();
    scroll.Scroll({0, 1000});
    Fill(2);  // now shorter than the view
    scroll.UpdateScrollbars();
    // Two rows are 200 units in a 300 view, so there is nothing to scroll: the content returns to
    // the top and the bar fills up.
    EXPECT_FLOAT_EQ(FirstRowTop(), 150.0f);
    EXPECT_FLOAT_EQ(bar.m_BarSize, 1.0f);
    scroll.Scroll({0, 50});
    EXPECT_FLOAT_EQ(FirstRowTop(), 150.0f);

    Fill(8);
    scroll.UpdateScrollbars();
    // Eight rows are 800 units, so the limit must have grown to 500; a limit kept from an earlier
    // fill would stop short of the last row.
    scroll.Scroll({0, 10000});
    Rect content;
    ASSERT_TRUE(scroll.ContentBounds(content));
    EXPECT_FLOAT_EQ(content.Bottom(), -150.0f);
}

TEST_F(ScrollFixture, MovingTheBarScrollsTheView) {
    scroll.ResetPosition();
    // The test sets the bar alone; the view has to follow by itself, here to 100 of its 200 units.
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(scroll.ScrollValue(), 0.5f);
    bar.SetValue(0.0f);
    EXPECT_FLOAT_EQ(FirstRowTop(), 150.0f);
}

TEST(Easing, EaseInOutQuartFollowsPenner) {
    struct Case {
        float t;
        float value;
    };
    // The first half is 8t^4, so 0.25 gives 8 / 256 = 0.03125; the second half mirrors it, so 0.75
    // gives 1 - 0.03125 = 0.96875.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.03125f}, Case{0.5f, 0.5f}, Case{0.75f, 0.96875f},
                   Case{1.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(Evaluate(Ease::EaseInOutQuart, c.t), c.value) << c.t;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::EaseOutQuad, 0.5f), 0.75f);
    // Time past the end is held at 1, so a late frame cannot overshoot.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 2.0f), 1.0f);
}

TEST(Tween, FadesOutAlongTheCurveAndFinishesOnce) {
    Node node("panel");
    Tween& tween = node.AddComponent<Tween>();
    tween.m_From = 1.0f;
    tween.m_To = 0.0f;
    tween.m_Duration = 1.0f;
    tween.m_Curve = Ease::EaseInOutQuart;
    std::vector<float> seen;
    int finished = 0;
    tween.m_OnUpdate = [&](float v) { seen.push_back(v); };
    tween.m_OnFinished = [&] { ++finished; };
    tween.Play();
    tween.Advance(0.25f);
    tween.Advance(0.25f);
    // The total is now 1.1 of 1.0 seconds; the tween must land exactly on m_To and report that it
    // has finished.
    tween.Advance(0.6f);
    tween.Advance(0.5f);  // already done: nothing more
    ASSERT_EQ(seen.size(), 3u);
    // The curve gives 0.03125 at a quarter of the time, and going from 1 to 0 turns that into
    // 0.96875.
    EXPECT_FLOAT_EQ(seen[0], 0.96875f);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
    EXPECT_FLOAT_EQ(seen[2], 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween.IsPlaying());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Tween, UpdateUsesTheSceneFrameTime) {
    Scene scene;
    Tween& tween = scene.Root().AddChild("fader").AddComponent<Tween>();
    tween.m_Duration = 2.0f;
    tween.Play();
    // The frame time is set by hand, as no frame loop runs here. Update must read it from the
    // scene the node belongs to: 0.5 of 2 seconds gives 0.25.
    scene.GetTime().deltaTime = 0.5f;
    tween.Update();
    EXPECT_FLOAT_EQ(tween.Current(), 0.25f);
}

}  // namespace
}  // namespace engine
