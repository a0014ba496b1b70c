// Whether a finger reaches a control, and why not: one small scene, one
// control made unreachable in each way a player meets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TouchCheck.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A window with a Save button, in a scene of its own.
struct Screen {
    // Each reference below is made from the one before it, so the declaration order must stay as
    // it is.
    Node root{"Scene"};
    Node& ui = root.AddChild("UI Root (2D)");
    Node& window = ui.AddChild("Window");
    Panel& windowPanel = window.AddComponent<Panel>();
    // In design units from the centre of a 640 x 960 screen, which makes the button's centre (420,
    // 680) in the screen points that the messages use.
    Button& save = AddButton(window, "Save", {100, -200}, {120, 60});

    // Static, so that the capture-free lambdas of the case table can call it without a Screen of
    // their own.
    static Button& AddButton(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
        Node& node = parent.AddChild(name);
        node.localPosition = at;
        Button& button = node.AddComponent<Button>();
        button.m_Size = size;
        return button;
    }
    // Adds the panel beside Window and not inside it, so its depth is weighed against the window's
    // own panel.
    Panel& AddPanel(const std::string& name, int depth) {
        Panel& panel = ui.AddChild(name).AddComponent<Panel>();
        panel.m_Depth = depth;
        return panel;
    }
};

// Inherits the Screen, so a test has a ready scene of its own; the case table builds further ones.
struct TouchCheckTest : Screen, ::testing::Test {
    // Cuts the coordinates to whole numbers, so a spot compares and prints as short text such as
    // "290,0".
    static std::string Point(const TouchSpot& spot) {
        return std::to_string(static_cast<int>(spot.at.x)) + "," +
               std::to_string(static_cast<int>(spot.at.y));
    }
};

TEST_F(TouchCheckTest, AReachableControlIsTouchedAtTheCentreOfWhatShows) {
    TouchSpot spot = FindTouchSpot(save);
    EXPECT_THAT(spot.problem, IsEmpty());
    EXPECT_EQ(Point(spot), "100,-200");
    // Half off the right edge: the centre of the part on the screen.
    save.node().localPosition = {320, 0};
    // The button spans x 260 to 380 and the screen ends at 320, so 260 to 320 shows, with its
    // centre at 290.
    spot = FindTouchSpot(save);
    EXPECT_THAT(spot.problem, IsEmpty());
    EXPECT_EQ(Point(spot), "290,0");
    // Half clipped by its list: the centre of the part inside it.
    windowPanel.m_Clipping = true;
    // Leaves y -15 to 15 of a button that spans -30 to 30. The screen edge still cuts it on the
    // right, so the spot must lie within both limits.
    windowPanel.m_ClipRect = Rect{{0, 0}, {640, 30}};
    spot = FindTouchSpot(save);
    EXPECT_THAT(spot.problem, IsEmpty());
    EXPECT_EQ(Point(spot), "290,0");
}

TEST_F(TouchCheckTest, EachWayOutOfReachIsNamed) {
    struct Case {
        const char* what;
        // Makes the control unreachable in the scene it is given. It takes the scene as a
        // parameter because each case gets a new one.
        std::function<void(Screen&)> make;
        // A part of the message is enough; the full text also names the control.
        const char* problem;
    };
    const Case cases[] = {
        {"hidden", [](Screen& t) { t.save.node().SetActive(false); }, "'UI Root (2D)/Window/Save' is hidden"},
        {"ancestor hidden", [](Screen& t) { t.window.SetActive(false); },
         "'UI Root (2D)/Window/Save' is hidden: 'UI Root (2D)/Window' is hidden"},
        {"disabled", [](Screen& t) { t.save.SetEnabled(false); }, "is disabled"},
        {"no area",
         [](Screen& t) {
             t.save.m_Size = {0, 0};
         },
         "has no touch area (0 x 0)"},
        {"off the screen",
         [](Screen& t) {
             // The button starts at x 440, well past the right edge at 320. The message gives its
             // centre from the top left corner: 320 + 500 = 820.
             t.save.node().localPosition = {500, 0};
         },
         "lies outside the 640 x 960 screen (its centre at (820, 480))"},
        {"clipped away",
         [](Screen& t) {
             t.windowPanel.m_Clipping = true;
             // The clip shows y 250 to 350, while Save stays at -230 to -170, still on the screen
             // but outside the clip.
             t.windowPanel.m_ClipRect = Rect{{0, 300}, {640, 100}};
         },
         "is clipped away by its scroll view"},
        {"a modal window's dim",
         [](Screen& t) {
             // Depth 50 puts this panel in front of the window, and its button fills the whole
             // screen.
             Panel& box = t.AddPanel("MessageBox", 50);
             AddButton(box.node(), "Dim", {0, 0}, {640, 960});
         },
         "is covered by 'UI Root (2D)/MessageBox/Dim' (panel 'UI Root (2D)/MessageBox' at depth 50) at (420, "
         "680)"},
        {"a blocker not drawn yet",
         [](Screen& t) {
             Panel& loading = t.AddPanel("Loading", 100);
             // A panel at alpha 0 cannot be seen but still takes touches, so the message has to
             // say so, or the player's blocked tap would look unexplained.
             loading.SetAlpha(0.0f);
             AddButton(loading.node(), "Dim", {0, 0}, {640, 960});
         },
         "at depth 100, blocking before it is drawn"},
        {"a later sibling on top",
         [](Screen& t) {
             // Just 20 x 20, but it sits on the centre of Save, which is the point tried; being
             // later in the same panel, it wins.
             AddButton(t.window, "Over", {100, -200}, {20, 20});
         },
         "is covered by 'UI Root (2D)/Window/Over'"},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one obstacle from hiding the next.
        Screen fresh;
        c.make(fresh);
        EXPECT_THAT(WhyNotTouchable(fresh.save, &fresh.root), HasSubstr(c.problem)) << c.what;
    }
    // A blocker gone is nothing in the way.
    Panel& loading = AddPanel("Loading", 100);
    // This uses the test's own scene, which the cases above have not touched, so the dim is the
    // sole obstacle.
    AddButton(loading.node(), "Dim", {0, 0}, {640, 960});
    EXPECT_THAT(WhyNotTouchable(save), HasSubstr("covered by"));
    loading.node().SetActive(false);
    EXPECT_THAT(WhyNotTouchable(save), IsEmpty());
}

}  // namespace
}  // namespace engine
