// The widget registry and button binding, on small trees built in the test.

#include <gtest/gtest.h>

#include "client/app/CommonFuctions.h"
#include "client/app/GUI_ButtonDisableLink.h"
#include "client/app/GUI_ID.h"
#include "client/app/GUI_IDManager.h"
#include "client/app/Main.h"
#include "client/app/PanelActionManager.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"

namespace stylist {
namespace {

// Widget ids turn into look-ups and clicks reach operations named as text, and these tests check
// both, along with helpers that recolour a button's labels and fade a panel. The registry tests
// grow a tree under m_Scene, call GUI_IDManager::Init once the widgets exist, then query the
// static registry, which the fixture clears before and after each test. Counter is the click
// target: BindOps registers Hit, and the public count shows how often it ran. The fade needs time
// to pass, so its test runs an engine::App of its own.
class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)
  public:
    int clicks = 0;
    void BindOps() override {
        ops.On("Hit", [this] { ++clicks; });
    }
};

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { GUI_IDManager::Clear(); }
    // TearDown runs before m_Scene is destroyed, so the registry is emptied while its nodes still
    // exist.
    void TearDown() override { GUI_IDManager::Clear(); }

    engine::Node& Widget(engine::Node& parent, const std::string& name, int id) {
        engine::Node& node = parent.AddChild(name);
        // The id has to be set before the test calls Init; a widget added afterwards is not picked
        // up, as "Late" shows below.
        node.AddComponent<GUI_ID>().m_ID = id;
        return node;
    }

    engine::Node m_Scene{"scene"};
};

TEST_F(RegistryTest, FirstInTreeOrderWinsAndEveryIdIsAppendedToTheName) {
    engine::Node& ui = m_Scene.AddChild("UI Root (2D)");
    engine::Node& window = Widget(ui, "Window", 700);
    engine::Node& first = Widget(window, "Label", 705);
    first.AddComponent<engine::Label>();
    window.SetActive(false);  // inactive widgets register too
    // This node sits higher in the tree than Label yet loses id 705: the walk goes down into
    // Window before it reaches Window's next sibling.
    engine::Node& second = Widget(ui, "Other", 705);
    engine::Node& unnamed = Widget(ui, "Plain", -1);

    GUI_IDManager::Init(m_Scene);
    EXPECT_TRUE(GUI_IDManager::m_Init);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Node>(705), &first);
    EXPECT_EQ(first.Name(), "Label  705");
    // A duplicate loses the look-up but still gets its id appended, after two spaces.
    EXPECT_EQ(second.Name(), "Other  705");
    EXPECT_EQ(window.Name(), "Window  700");
    EXPECT_EQ(unnamed.Name(), "Plain") << "id -1 keeps its name";
    // The two entries are 700 and 705; the second 705 and the -1 add none.
    EXPECT_EQ(GUI_IDManager::m_IDList.size(), 2u);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Node>(-1), nullptr);

    // A second Init changes nothing: no new entries, no names appended twice.
    Widget(ui, "Late", 900);
    GUI_IDManager::Init(m_Scene);
    EXPECT_EQ(GUI_IDManager::m_IDList.size(), 2u);
    EXPECT_EQ(first.Name(), "Label  705");
}

TEST_F(RegistryTest, LookUpsAskForAKind) {
    engine::Node& ui = m_Scene.AddChild("UI Root (2D)");
    Widget(ui, "Caption", 10).AddComponent<engine::Label>();
    GUI_IDManager::Init(m_Scene);
    EXPECT_NE(GUI_IDManager::FindInID<engine::Label>(10), nullptr);
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Button>(10), nullptr) << "a label is not a button";
    EXPECT_EQ(GUI_IDManager::FindInID<engine::Label>(11), nullptr);
}

TEST_F(RegistryTest, NoUiRootLeavesTheRegistryEmpty) {
    // The widget has a valid id, but no node carries the UI root's name, so there is nowhere for
    // Init to start.
    Widget(m_Scene, "Stray", 1);
    GUI_IDManager::Init(m_Scene);
    EXPECT_FALSE(GUI_IDManager::m_Init);
    EXPECT_EQ(GUI_IDManager::FindNode(1), nullptr);
}

TEST_F(RegistryTest, BindingTwiceRunsTheHandlerTwiceAndAMissingNameDoesNothing) {
    engine::Node& ui = m_Scene.AddChild("UI Root (2D)");
    auto& button = Widget(ui, "Button", 20).AddComponent<engine::Button>();
    Widget(ui, "NotAButton", 21).AddComponent<engine::Label>();
    Counter& target = m_Scene.AddChild("Target").AddComponent<Counter>();
    GUI_IDManager::Init(m_Scene);

    GUI_IDManager::SetButtonEvent(20, &target, "Hit");
    GUI_IDManager::SetButtonEvent(20, &target, "Hit");
    // An unknown operation leaves the two good bindings in place, so one click gives 2, not 3.
    GUI_IDManager::SetButtonEvent(20, &target, "NoSuchOperation");
    GUI_IDManager::SetButtonEvent(21, &target, "Hit");  // no button: nothing bound
    GUI_IDManager::SetButtonEvent(99, &target, "Hit");
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(target.clicks, 2);

    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(target.clicks, 2) << "a disabled button delivers no clicks";
}

TEST_F(RegistryTest, ClearSubObjRemovesEveryChildAndDestroyedWidgetsLeaveTheRegistry) {
    engine::Node& ui = m_Scene.AddChild("UI Root (2D)");
    engine::Node& grid = ui.AddChild("Grid");
    Widget(grid, "Row", 1399);
    grid.AddChild("Row2");
    GUI_IDManager::Init(m_Scene);
    ASSERT_NE(GUI_IDManager::FindNode(1399), nullptr);

    GUI_IDManager::ClearSubObj(grid);
    EXPECT_EQ(grid.ChildCount(), 0u);
    // The id was found before the clear, so null here means the entry went with its node and no
    // look-up can return a dangling pointer.
    EXPECT_EQ(GUI_IDManager::FindNode(1399), nullptr);
}

TEST_F(RegistryTest, LinkedLabelsFollowTheButtonState) {
    engine::Node& buttonNode = m_Scene.AddChild("Button");
    auto& button = buttonNode.AddComponent<engine::Button>();
    engine::Node& linked = buttonNode.AddChild("Caption");
    auto& linkedLabel = linked.AddComponent<engine::Label>();
    linked.AddComponent<GUI_ButtonDisableLink>();
    linked.SetActive(false);  // inactive ones too
    auto& plainLabel = buttonNode.AddChild("Other").AddComponent<engine::Label>();
    // A colour that is neither the grey nor the white used below, so a change to this label in
    // either state would show.
    plainLabel.m_Color = {0.2f, 0.3f, 0.4f, 1.0f};

    button.SetEnabled(false);
    CommonFuctions::ActiveSubBtnState(&button);
    EXPECT_EQ(linkedLabel.m_Color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    button.SetEnabled(true);
    CommonFuctions::ActiveSubBtnState(&button);
    EXPECT_EQ(linkedLabel.m_Color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(plainLabel.m_Color, (engine::Color{0.2f, 0.3f, 0.4f, 1.0f}))
        << "unmarked labels keep their colour";
    // A null button must be accepted; the test passes by getting past this call.
    CommonFuctions::ActiveSubBtnState(nullptr);
}

TEST(PanelActionManagerTest, HideFadesOverOneSecondThenHides) {
    engine::App app;
    engine::Node& node = app.GetScene().Root().AddChild("Panel");
    auto& panel = node.AddComponent<engine::Panel>();
    auto& manager = node.AddComponent<PanelActionManager>();
    manager.m_Panel = &panel;
    app.RunFrames(1);

    manager.Hide();
    app.RunFor(0.5);
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_GT(panel.m_Alpha, 0.0f);
    EXPECT_LT(panel.m_Alpha, 1.0f);
    // The curve is steepest at its middle, about 4 per second, so a tolerance of 0.1 allows only
    // some 0.025 s of timing error.
    EXPECT_NEAR(panel.m_Alpha, 0.5f, 0.1f) << "easeInOutQuart is half-way at half time";
    // This brings the total to 1.1 s, past the end of the one-second fade.
    app.RunFor(0.6);
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_FLOAT_EQ(panel.m_Alpha, 0.0f);

    manager.Show();
    // No frame runs between Show and these checks, so Show must take effect at once, without a
    // fade in.
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_FLOAT_EQ(panel.m_Alpha, 1.0f);
}

}  // namespace
}  // namespace stylist
