/*
 * Builds small widget trees by hand and checks which widget each kind of input reaches and in what
 * order a tree turns into draw commands. The input tests share a fixture whose root carries a
 * click recorder: pointer events go into UiInput, bound buttons call the recorder, and the test
 * reads back the recorded node names. One test drives the same UiInput from a headless device
 * instead. The draw tests flatten a DrawList to strings so that the whole order can be compared at
 * once. Positions are centres with y growing upwards, so a 100 x 100 button at (0, 0) spans -50 to
 * 50.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessInput.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

// Stores the name of the node that sent each click, so one recorder can serve many buttons and
// still tell them apart and show their order.
class Clicks : public Component {
    ENGINE_COMPONENT(Clicks)
  public:
    std::vector<std::string> names;
    void BindOps() override {
        ops.On("OnClick", [this](Node& sender) { names.push_back(sender.Name()); });
    }
};

// Members are built in declaration order: the recorder is a component of root and UiInput is
// constructed from root, so root has to come first. Widgets added later by a test are still found,
// because they hang under the same root.
struct InputFixture : ::testing::Test {
    Node root{"UI Root (2D)"};
    Clicks& clicks = root.AddComponent<Clicks>();
    UiInput input{root};

    Panel& AddPanel(Node& parent, const std::string& name, int depth) {
        Panel& panel = parent.AddChild(name).AddComponent<Panel>();
        panel.m_Depth = depth;
        return panel;
    }
    // The button's own m_Size is set as well as the sprite's, so the touch area matches the
    // picture. The binding points at the fixture's recorder, which is why a click shows up in
    // clicks.names under the node's name.
    Button& AddButton(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.localPosition = at;
        node.AddComponent<Sprite>().m_Size = size;
        Button& button = node.AddComponent<Button>();
        button.m_Size = size;
        button.AddBinding(&clicks, "OnClick");
        return button;
    }
    // A press and a release at one point with the same pointer id; a different id on the release
    // would not complete the click.
    void Tap(Vec2 at) {
        input.PointerDown(1, at);
        input.PointerUp(1, at);
    }
};

TEST_F(InputFixture, TopmostByPanelDepthThenTreeOrder) {
    // The front panel comes first in the tree but has the greater depth.
    Node& front = AddPanel(root, "Front", 5).node();
    Node& back = AddPanel(root, "Back", 0).node();
    Button& over = AddButton(front, "Over", {0, 0}, {100, 100});
    AddButton(back, "Under", {0, 0}, {100, 100});
    // Spans x from -20 to 80, so it overlaps Under at (0, 0) but leaves (-40, 0) to Under alone.
    AddButton(back, "UnderLater", {30, 0}, {100, 100});

    EXPECT_EQ(input.HitTest({0, 0}), &over);
    over.SetEnabled(false);  // a disabled button lets touches through
    // Both remaining buttons sit in the same panel at the same point, so the one later in the tree
    // wins.
    EXPECT_EQ(&input.HitTest({0, 0})->node(), back.Find("UnderLater"));
    EXPECT_EQ(&input.HitTest({-40, 0})->node(), back.Find("Under"));
    over.SetEnabled(true);
    // Over is enabled again first, so it is the hidden panel alone that takes it out of the hit
    // test here.
    front.SetActive(false);
    EXPECT_EQ(&input.HitTest({0, 0})->node(), back.Find("UnderLater"));
    EXPECT_EQ(input.HitTest({300, 300}), nullptr);
}

TEST_F(InputFixture, ClipRectHidesTouchesOutsideIt) {
    Panel& list = AddPanel(root, "List", 10);
    list.m_Clipping = true;
    // The rect is a centre and a size, so the clip covers y from 150 to 250. The row below covers
    // 210 to 310: y 240 lies in both, while y 290 is on the row but outside the clip.
    list.m_ClipRect = Rect{{0, 200}, {100, 100}};
    Button& row = AddButton(list.node(), "Row", {0, 260}, {100, 100});
    EXPECT_EQ(input.HitTest({0, 240}), &row);
    EXPECT_EQ(input.HitTest({0, 290}), nullptr);
}

TEST_F(InputFixture, ReleaseOnTheSameWidgetIsAClick) {
    AddButton(root, "Ok", {0, 0}, {100, 100});
    Tap({10, 10});
    input.PointerDown(1, {0, 0});
    input.PointerUp(1, {400, 0});  // dragged off: no click
    input.PointerUp(2, {0, 0});    // no press: nothing
    // Exactly one entry: it comes from the Tap, and neither of the two later releases adds
    // another.
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Ok"}));
}

TEST_F(InputFixture, DragInAScrollViewScrollsInsteadOfClicking) {
    Node& view = root.AddChild("View");
    Panel& panel = view.AddComponent<Panel>();
    panel.m_Clipping = true;
    panel.m_ClipRect = Rect{{0, 0}, {200, 200}};
    ScrollView& scroll = view.AddComponent<ScrollView>();
    // Four rows centred at y 50, -50, -150 and -250 make 400 units of content in a view 200 high,
    // which leaves 200 units to scroll.
    for (int i = 0; i < 4; ++i) AddButton(view, "Row" + std::to_string(i), {0, 50.0f - 100 * i}, {200, 100});
    scroll.ResetPosition();

    input.PointerDown(1, {0, 50});
    input.PointerMove(1, {0, 55});  // under the threshold: still a press
    input.PointerMove(1, {0, 130});
    input.PointerUp(1, {0, 130});
    EXPECT_TRUE(clicks.names.empty());
    // The offset is the full way from the press, 130 - 50 = 80; the 5 units moved before the drag
    // began are included.
    EXPECT_FLOAT_EQ(scroll.Offset().y, 80.0f);

    // With the rows moved up by 80, Row0 spans 80 to 180 and Row1 spans -20 to 80, so y 50 now
    // falls on Row1.
    Tap({0, 50});  // a tap still clicks the row under the finger (moved up by 80)
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Row1"}));
    input.Wheel({0, 0}, -1.0f);
    // One wheel step down adds 60 to the 80 already scrolled, still short of the 200 limit, so no
    // clamping hides the step size.
    EXPECT_FLOAT_EQ(scroll.Offset().y, 140.0f);
}

TEST_F(InputFixture, ClickFocusesTextInputAndTypingGoesThere) {
    Node& node = root.AddChild("Name");
    TextInput& field = node.AddComponent<TextInput>();
    field.m_Size = {200, 40};
    AddButton(root, "Elsewhere", {0, 200}, {100, 100});
    // Nothing has focus yet, so this text must be dropped and not kept for the field focused next.
    input.TypeText("lost");
    Tap({0, 0});
    EXPECT_EQ(input.Focused(), &field);
    input.TypeText("ab");
    input.Backspace();
    input.TypeText("c");
    EXPECT_EQ(field.Text(), "ac");
    // Clicking another widget takes the focus away, so the "x" typed afterwards goes nowhere.
    Tap({0, 200});
    EXPECT_EQ(input.Focused(), nullptr);
    input.TypeText("x");
    EXPECT_EQ(field.Text(), "ac");
}

TEST_F(InputFixture, FeedMapsScreenTouchesAndKeys) {
    AddButton(root, "Ok", {-100, 200}, {100, 100});
    TextInput& field = root.AddChild("Name").AddComponent<TextInput>();
    field.m_Size = {200, 40};
    HeadlessInput device({1280, 1920});  // twice the design size
    // UiInput reads the device between BeginFrame and EndFrame. Each tap below is given two of
    // these frames before its result is checked.
    auto frame = [&] {
        device.BeginFrame();
        input.Feed(device);
        device.EndFrame();
    };
    // Halving gives (220, 280) in design units; measured from the centre (320, 480) with y turned
    // upwards, that is (-100, 200).
    device.Tap({440, 560});  // design (-100, 200)
    frame();
    frame();
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Ok"}));
    device.Tap({640, 960});  // design (0, 0): the input
    frame();
    frame();
    device.Type("hi");
    device.PressKey(Key::Backspace);
    frame();
    // The text and the key arrive in the same frame, and the text is applied first: "hi" loses its
    // last letter. The other order would leave "hi".
    EXPECT_EQ(field.Text(), "h");
}

TEST_F(InputFixture, ToggleFlipsBeforeTheButtonOnItsNodeIsClicked) {
    Node& node = root.AddChild("SoundToggle");
    Toggle& toggle = node.AddComponent<Toggle>();
    toggle.m_Size = {80, 80};
    toggle.Set(true);
    Button& button = node.AddComponent<Button>();
    button.m_Size = {80, 80};
    std::vector<bool> seen;
    Clicks& handler = root.AddChild("Options").AddComponent<Clicks>();
    // Reads the toggle at the moment the button's binding runs. Starting from true, the first tap
    // must already show false and the second true; if the button ran first, the values would be
    // the other way round.
    handler.ops.On("ClickSound", [&] { seen.push_back(toggle.Value()); });
    button.AddBinding(&handler, "ClickSound");
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(InputFixture, DestroyedPressedWidgetIsForgotten) {
    Button& button = AddButton(root, "Gone", {0, 0}, {100, 100});
    input.PointerDown(1, {0, 0});
    // The button reference dangles from here on, and UiInput still has a press open on that
    // widget. The move and the release must neither touch it nor produce a click.
    button.node().Destroy();  // no scene: deleted at once
    input.PointerMove(1, {0, 50});
    input.PointerUp(1, {0, 0});
    EXPECT_TRUE(clicks.names.empty());
}

// Turns each draw command into a short word in drawing order. A text command shows its first run
// alone and must have at least one, since front() on an empty container is undefined.
std::vector<std::string> Describe(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.Commands()) {
        switch (c.kind) {
            case DrawKind::Quad:
                out.push_back(c.sprite);
                break;
            case DrawKind::Text:
                out.push_back("text:" + c.runs.front().text);
                break;
            case DrawKind::ClipPush:
                out.push_back("clip");
                break;
            case DrawKind::ClipPop:
                out.push_back("unclip");
                break;
        }
    }
    return out;
}

TEST(DrawList, OrdersByPanelDepthThenTreeAndInheritsAlpha) {
    Node root("UI Root (2D)");
    Node& high = root.AddChild("High");
    Panel& highPanel = high.AddComponent<Panel>();
    highPanel.m_Depth = 2;
    highPanel.m_Alpha = 0.5f;
    Sprite& a = high.AddChild("A").AddComponent<Sprite>();
    a.m_SpriteName = "a";
    a.m_Color.a = 0.8f;
    high.AddChild("Hidden").AddComponent<Sprite>().m_SpriteName = "hidden";
    high.Find("Hidden")->SetActive(false);

    Node& low = root.AddChild("Low");
    Panel& lowPanel = low.AddComponent<Panel>();
    lowPanel.m_Depth = 1;
    lowPanel.m_Clipping = true;
    lowPanel.m_ClipRect = Rect{{0, 0}, {100, 100}};
    Sprite& later = low.AddChild("B2").AddComponent<Sprite>();
    later.m_SpriteName = "b2";
    // B2 comes before B1 in the tree but has the greater depth, so it must be drawn after both B1
    // and the label, which keep the default depth.
    later.m_Depth = 1;
    low.AddChild("B1").AddComponent<Sprite>().m_SpriteName = "b1";
    Label& label = low.AddChild("Text").AddComponent<Label>();
    label.SetText("[FF0000]hi[-]");
    Sprite& outside = low.AddChild("Far").AddComponent<Sprite>();
    outside.m_SpriteName = "far";
    // The clip spans -50 to 50, so a sprite at x 500 is wholly outside and must give no command.
    outside.node().localPosition = {500, 0};

    DrawList list;
    list.Build(root);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"clip", "b1", "text:hi", "b2", "unclip", "a"}));
    // The last command is sprite A, and its alpha is multiplied by the panel's: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(list.Commands().back().color.a, 0.4f);

    // Nothing changed: the label's texture can be reused.
    auto revision = list.Commands()[2].revision;
    list.Build(root);
    EXPECT_EQ(list.Commands()[2].revision, revision);
    label.SetText("bye");
    list.Build(root);
    EXPECT_NE(list.Commands()[2].revision, revision);
}

TEST(DrawList, SpriteRenderersSortByOrderThenDepthAboveThePanelWidgets) {
    Node root("UI Root (2D)");
    Panel& panel = root.AddComponent<Panel>();
    // Panel widgets are drawn at order 3, so "under" with order 1 comes before "bg" and the orders
    // 12, 15 and 20 come after it.
    panel.m_SortingOrder = 3;
    auto part = [&](const std::string& name, int order, float depth) {
        SpriteRenderer& renderer = root.AddChild(name).AddComponent<SpriteRenderer>();
        renderer.m_SpriteName = name;
        renderer.sortingOrder = order;
        renderer.depth = depth;
    };
    part("coat", 15, 0.0f);
    part("body", 12, 0.0f);
    part("near", 20, 0.1f);
    // Same order as "near", so depth decides: the larger depth is drawn first and the nearer part
    // lands on top.
    part("far", 20, 0.2f);
    part("under", 1, 0.0f);
    root.AddChild("Bg").AddComponent<Sprite>().m_SpriteName = "bg";

    DrawList list;
    list.Build(root);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"under", "bg", "body", "coat", "far", "near"}));
}

}  // namespace
}  // namespace engine
