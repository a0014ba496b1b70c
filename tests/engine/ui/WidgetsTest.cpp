/*
 * Checks the single widgets without any pointer input: colour markup, labels, buttons, toggles,
 * grids, progress bars and text fields. Each test builds a few nodes, calls the widget directly
 * and looks at its state or at the component it drives, such as a sprite or a label. The button
 * tests share a fixture in which a recorder on another node notes the calls it gets. That recorder
 * needs its list set before the first click, which the fixture does in SetUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorMarkup.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// A tag is six hex digits in brackets, in either case, so the five in "[12345]" stay text.
// Neighbouring text of one colour forms a single run: "x[-]y" gives one run "xy", not two. Empty
// text gives no runs at all.
TEST(ColorMarkup, ParsesRunsAndKeepsBadTagsAsText) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const std::vector<Case> cases = {
        {"plain", {{"plain", kWhite}}},
        {"a[FF0000]b[-]c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        // A nested colour gives back the outer one at its "[-]".
        {"[ff0000]r[00FF00]g[-]r2[-]w", {{"r", kRed}, {"g", kGreen}, {"r2", kRed}, {"w", kWhite}}},
        // "[-]" with nothing open restores nothing and is not shown.
        {"x[-]y", {{"xy", kWhite}}},
        // Not a colour: shown as it stands.
        {"[GGHHII]x[12345]", {{"[GGHHII]x[12345]", kWhite}}},
        {"[FF0000", {{"[FF0000", kWhite}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColorMarkup(c.text, kWhite), c.runs) << c.text;
    }
    // Stripping removes the valid tags and keeps the rest, including "[x]" and the space that
    // stood inside the coloured part.
    EXPECT_EQ(StripColorMarkup("[FFAA00]Rare [-]coat [x]"), "Rare coat [x]");
}

TEST(ColorMarkup, MarkupKeepsTheBaseAlpha) {
    auto runs = ParseColorMarkup("[FF0000]a", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    // The tag sets red, green and blue; the alpha 0.5 comes from the base colour, so a faded label
    // keeps its coloured words faded too.
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST(Label, RevisionChangesOnlyWhenTheLookChanges) {
    Node node("label");
    Label& label = node.AddComponent<Label>();
    label.SetText("Hello");
    auto first = label.Revision();
    label.SetText("Hello");
    EXPECT_EQ(label.Revision(), first);
    // The label is white to begin with, so setting white again is no change.
    label.SetColor(kWhite);
    EXPECT_EQ(label.Revision(), first);
    label.SetText("World");
    auto second = label.Revision();
    EXPECT_NE(second, first);
    // Written straight to the field with no setter, so Revision() has to notice the difference
    // when it is asked.
    label.m_FontSize = 30;
    EXPECT_NE(label.Revision(), second);
    EXPECT_EQ(label.PlainText(), "World");
}

TEST(Label, CloneGetsItsOwnCacheId) {
    Node node("label");
    Label& label = node.AddComponent<Label>();
    auto copy = node.Clone();
    // The id identifies one label, so cloning must not copy it along with the other fields.
    EXPECT_NE(copy->GetComponent<Label>()->Id(), label.Id());
}

// Records the calls it receives, in order.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
  public:
    // Not owned, and null until set; each operation below dereferences it, so it must be set
    // before a click.
    std::vector<std::string>* calls = nullptr;
    void BindOps() override {
        ops.On("ClickA", [this] { calls->push_back("A"); });
        ops.On("ClickB", [this] { calls->push_back("B"); });
        ops.On("ClickSlot", [this](Node& sender) { calls->push_back("slot:" + sender.Name()); });
    }
};

// The button and the recorder sit on sibling nodes, so a target given by name has to be looked for
// beyond the button's own branch.
struct ButtonFixture : ::testing::Test {
    Node root{"root"};
    Node& target = root.AddChild("Window");
    Node& buttonNode = root.AddChild("OkBtn");
    Button& button = buttonNode.AddComponent<Button>();
    Recorder& recorder = target.AddComponent<Recorder>();
    std::vector<std::string> calls;
    void SetUp() override { recorder.calls = &calls; }
};

TEST_F(ButtonFixture, ClickRunsBindingsInOrderAndTwiceWhenBoundTwice) {
    button.AddBinding(&recorder, "ClickB");
    button.AddBinding(&recorder, "ClickA");
    button.AddBinding(&recorder, "ClickB");
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "B"}));
}

TEST_F(ButtonFixture, UnknownOperationIsIgnoredAndOthersStillRun) {
    // A click whose first binding names no operation still counts as delivered and goes on to the
    // next one.
    button.AddBinding(&recorder, "NoSuchOp");
    button.AddBinding(&recorder, "ClickA");
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(ButtonFixture, DisabledButtonDeliversNothing) {
    button.AddBinding(&recorder, "ClickA");
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(calls.empty());
    button.SetEnabled(true);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonFixture, OneArgumentHandlerGetsTheButtonAndNamedTargetsResolveInTheTree) {
    // "Recorder" is the component's type, not the name of its node, which is "Window". The string
    // form looks the target up in the tree, and a name that is not found is skipped.
    button.AddBinding(std::string("Recorder"), "ClickSlot");
    button.AddBinding(std::string("NoSuchWindow"), "ClickA");
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"slot:OkBtn"}));
}

TEST_F(ButtonFixture, StateSpritesFollowEnabledAndPressed) {
    Sprite& sprite = buttonNode.AddComponent<Sprite>();
    button.m_NormalSprite = "btn";
    button.m_PressedSprite = "btn_down";
    button.m_DisabledSprite = "btn_off";
    button.OnPress(true);
    EXPECT_EQ(sprite.m_SpriteName, "btn_down");
    button.OnPress(false);
    EXPECT_EQ(sprite.m_SpriteName, "btn");
    button.SetEnabled(false);
    EXPECT_EQ(sprite.m_SpriteName, "btn_off");
    // Changed while disabled, so enabling must show the new name and not go back to "btn".
    button.SetNormalSprite("tab_7");
    button.SetEnabled(true);
    EXPECT_EQ(sprite.m_SpriteName, "tab_7");
}

TEST(Toggle, GroupKeepsOneOnAndTheCheckmarkFollows) {
    Node root("root");
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Node& node = root.AddChild("Tab" + std::to_string(i));
        Toggle& toggle = node.AddComponent<Toggle>();
        // All three share group 4, so turning one on turns the others off. The toggle outside the
        // group can be switched off again by a click, which the chosen one of a group cannot.
        toggle.m_Group = 4;
        toggle.m_Checkmark = &node.AddChild("Check");
        toggles.push_back(&toggle);
    }
    Toggle& loner = root.AddChild("Sound").AddComponent<Toggle>();

    toggles[0]->OnClick();
    toggles[2]->OnClick();
    EXPECT_FALSE(toggles[0]->Value());
    EXPECT_TRUE(toggles[2]->Value());
    EXPECT_FALSE(toggles[0]->m_Checkmark->ActiveSelf());
    EXPECT_TRUE(toggles[2]->m_Checkmark->ActiveSelf());
    // Clicking the chosen one keeps it chosen; a toggle outside the group is untouched.
    toggles[2]->OnClick();
    EXPECT_TRUE(toggles[2]->Value());
    loner.OnClick();
    EXPECT_TRUE(loner.Value());
    EXPECT_TRUE(toggles[2]->Value());
    loner.OnClick();
    EXPECT_FALSE(loner.Value());
}

TEST(Grid, LaysOutShownChildrenOnly) {
    Node node("grid");
    Grid& grid = node.AddComponent<Grid>();
    grid.m_CellWidth = 100;
    grid.m_CellHeight = 50;
    grid.m_MaxPerLine = 2;
    for (int i = 0; i < 5; ++i) node.AddChild(std::to_string(i));
    node.Child(1)->SetActive(false);
    // An odd position for the hidden child, so the test can tell that the grid left it alone.
    node.Child(1)->localPosition = {7, 7};
    grid.Reposition();
    EXPECT_EQ(node.Child(0)->localPosition, (Vec2{0, 0}));
    EXPECT_EQ(node.Child(1)->localPosition, (Vec2{7, 7}));
    // Hidden children take no cell: child 2 gets the second cell, and child 3 starts the next
    // line, one cell height lower.
    EXPECT_EQ(node.Child(2)->localPosition, (Vec2{100, 0}));
    EXPECT_EQ(node.Child(3)->localPosition, (Vec2{0, -50}));
    EXPECT_EQ(node.Child(4)->localPosition, (Vec2{100, -50}));

    grid.m_Arrangement = GridArrangement::Vertical;
    grid.Reposition();
    // Vertical fills downwards first, so two children make a column and child 3 starts the next
    // one at x 100.
    EXPECT_EQ(node.Child(2)->localPosition, (Vec2{0, -50}));
    EXPECT_EQ(node.Child(3)->localPosition, (Vec2{100, 0}));
}

TEST(ProgressBar, DrivesTheForegroundFillAndClamps) {
    Node node("bar");
    ProgressBar& bar = node.AddComponent<ProgressBar>();
    Sprite& fill = node.AddChild("Fill").AddComponent<Sprite>();
    bar.m_Foreground = &fill;
    bar.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill.m_FillAmount, 0.25f);
    bar.SetValue(3.0f);
    EXPECT_FLOAT_EQ(fill.m_FillAmount, 1.0f);
    // Not a number: it compares false with both bounds, so plain clamping would let it through to
    // the sprite. It must count as empty.
    bar.SetValue(0.0f / 0.0f);
    EXPECT_FLOAT_EQ(fill.m_FillAmount, 0.0f);
}

TEST(TextInput, EditsByCodePointWithinTheLimit) {
    Node node("input");
    TextInput& input = node.AddComponent<TextInput>();
    Label& label = node.AddChild("Label").AddComponent<Label>();
    input.m_Label = &label;
    // Counted in code points, not bytes: the two Korean letters and "ab" make four, though they
    // take eight bytes in UTF-8.
    input.m_MaxLength = 4;
    input.Insert("한글");
    input.Insert("ab");
    input.Insert("cd");  // over the limit
    EXPECT_EQ(input.Text(), "한글ab");
    input.Backspace();
    input.Backspace();
    input.Backspace();
    // Three steps remove "b", "a" and one whole Korean letter; removing bytes would leave a broken
    // character.
    EXPECT_EQ(input.Text(), "한");
    EXPECT_EQ(label.m_Text, "한");
    // Broken bytes and control characters never reach the text.
    input.Insert(std::string("\xE0\x80x\n\xED\xA0\x80y"));
    // Only "x" and "y" are kept, which makes three of the four code points allowed, so the limit
    // plays no part here.
    EXPECT_EQ(input.Text(), "한xy");
    input.SetText("abcdefg");
    EXPECT_EQ(input.Text(), "abcd");
    // The caret moves to the end of the shortened text, not to the length that was asked for.
    EXPECT_EQ(input.Caret(), 4u);
}

}  // namespace
}  // namespace engine
