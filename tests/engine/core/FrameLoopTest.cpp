// The frame loop: phase order, Start once, destruction during a phase,
// clone re-binding and the "InitGUI" broadcast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"

namespace engine {
namespace {

using ::testing::IsEmpty;

// Drives an App frame by frame and compares what its components did with an expected list of
// lines. Recorder components and frame hooks write through Trace into the vector that g_Trace
// points at, which the fixture sets before a test and clears after it. The last tests leave the
// trace aside and check cloned pointers and the frame count.
std::vector<std::string>* g_Trace = nullptr;

// Does nothing while g_Trace is null, so a callback that runs outside a test's SetUp and TearDown
// is dropped.
void Trace(std::string line) {
    if (g_Trace != nullptr) g_Trace->push_back(std::move(line));
}

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
  public:
    explicit Recorder(std::string name = "r") : m_Name(std::move(name)) {}
    void Start() override { Trace(m_Name + ".Start"); }
    void Update() override {
        Trace(m_Name + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Trace(m_Name + ".LateUpdate"); }
    // Registers a handler under the name that BroadcastOp looks up; the handler captures this, so
    // it must not outlive the component.
    void BindOps() override {
        ops.On("InitGUI", [this] { Trace(m_Name + ".InitGUI"); });
    }
    // Optional hook that runs after the Update line is traced, letting a test change the scene in
    // the middle of the phase.
    std::function<void()> onUpdate;

  private:
    std::string m_Name;
};

// TearDown clears g_Trace before the members are destroyed, so nothing that happens while app goes
// away is written to trace.
class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { g_Trace = &trace; }
    void TearDown() override { g_Trace = nullptr; }
    std::vector<std::string> trace;
    App app;
};

TEST_F(FrameLoopTest, PhasesRunInOrderAndStartOnlyOnce) {
    Node& root = app.GetScene().Root();
    root.AddChild("a").AddComponent<Recorder>("a");
    root.AddChild("b").AddComponent<Recorder>("b");
    app.AddFrameHook(FramePhase::Input, [] { Trace("input"); });
    app.AddFrameHook(FramePhase::Draw, [] { Trace("draw"); });
    app.RunFrames(2);
    const std::vector<std::string> expected = {
        "input", "a.Start", "b.Start",  "a.Update", "b.Update",     "a.LateUpdate", "b.LateUpdate",
        "draw",  "input",   "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "draw"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(app.GetTime().frameCount, 2);
    // A frame advances time by 1/30 s, so two frames give about 0.0667.
    EXPECT_NEAR(app.GetTime().time, 2.0 / 30.0, 1e-6);
}

// The inner node is itself active and is held back by its inactive parent. Start is postponed, not
// lost: it runs in the first frame after the parent is activated, ahead of Update. The disabled
// component stays silent in that third frame too.
TEST_F(FrameLoopTest, InactiveAndDisabledComponentsWaitUntilTheyRun) {
    Node& hidden = app.GetScene().Root().AddChild("hidden");
    hidden.SetActive(false);
    auto& r = hidden.AddChild("inner").AddComponent<Recorder>("h");
    auto& off = app.GetScene().Root().AddChild("off").AddComponent<Recorder>("off");
    off.enabled = false;
    app.RunFrames(2);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_FALSE(r.IsStarted());
    hidden.SetActive(true);
    app.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"h.Start", "h.Update", "h.LateUpdate"}));
}

// The victim comes after the killer in the tree, so its Update was still due when it was
// destroyed. In the frame of the kill just k.Update and k.LateUpdate appear; in the next,
// late.Start comes before k.Update because Start calls precede the Update phase.
TEST_F(FrameLoopTest, DestroyDuringUpdateIsSafeAndSkipsTheRest) {
    Node& root = app.GetScene().Root();
    auto& killer = root.AddChild("killer").AddComponent<Recorder>("k");
    Node& victim = root.AddChild("victim");
    victim.AddComponent<Recorder>("v");
    app.RunFrames(1);
    trace.clear();
    killer.onUpdate = [&] {
        victim.Destroy();
        // Added during Update: starts next frame, not updated now.
        root.AddChild("late").AddComponent<Recorder>("late");
        // Disarms the hook so the second frame does not destroy the victim and add another node.
        killer.onUpdate = nullptr;
    };
    app.RunFrames(2);
    const std::vector<std::string> expected = {"k.Update",    "k.LateUpdate", "late.Start",     "k.Update",
                                               "late.Update", "k.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(root.Find("victim"), nullptr);
}

// No frame is run here, so operations can be called before Start, and the trace holds no Start
// lines.
TEST_F(FrameLoopTest, BroadcastReachesInactiveNodesParentsFirst) {
    Node& root = app.GetScene().Root();
    root.AddComponent<Recorder>("root");
    Node& hidden = root.AddChild("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("hidden");
    hidden.AddChild("child").AddComponent<Recorder>("child");
    root.AddChild("plain");  // no component: ignored
    root.BroadcastOp("InitGUI");
    EXPECT_EQ(trace, (std::vector<std::string>{"root.InitGUI", "hidden.InitGUI", "child.InitGUI"}));
}

class RowSlot : public Component {
    ENGINE_COMPONENT(RowSlot)
  public:
    // Ties a name to each pointer member, which gives Clone access to pointers it has to redirect.
    void DeclareFields(FieldBinder& binder) override {
        binder.Field("m_Icon", m_Icon);
        binder.Field("m_Peer", m_Peer);
        binder.Field("m_Outside", m_Outside);
    }
    Node* m_Icon = nullptr;
    Recorder* m_Peer = nullptr;
    Node* m_Outside = nullptr;
};

// Pointers to a node or component inside the cloned row must move to the matching one in the copy,
// while a pointer to a node beyond the row keeps its target.
TEST_F(FrameLoopTest, CloneRepointsFieldsAtTheCopy) {
    Node& root = app.GetScene().Root();
    Node& outside = root.AddChild("outside");
    Node& row = root.AddChild("row");
    Node& icon = row.AddChild("icon");
    auto& peer = icon.AddComponent<Recorder>("peer");
    auto& slot = row.AddComponent<RowSlot>();
    slot.m_Icon = &icon;
    slot.m_Peer = &peer;
    slot.m_Outside = &outside;

    Node& copy = root.AdoptChild(row.Clone());
    auto* copied = copy.GetComponent<RowSlot>();
    ASSERT_NE(copied, nullptr);
    // The search begins at the copy because the original row also has a child named icon.
    EXPECT_EQ(copied->m_Icon, copy.Find("icon"));
    EXPECT_EQ(copied->m_Peer, copy.Find("icon")->GetComponent<Recorder>());
    EXPECT_EQ(copied->m_Outside, &outside);  // outside the template: kept
    EXPECT_NE(copied->m_Icon, &icon);
}

// At 30 frames a second, 0.1 s is 3 frames and 1.0 s adds 30, giving 33.
TEST_F(FrameLoopTest, RunForCoversWholeFrames) {
    app.RunFor(0.1);
    EXPECT_EQ(app.GetTime().frameCount, 3);
    app.RunFor(1.0);
    EXPECT_EQ(app.GetTime().frameCount, 33);
}

}  // namespace
}  // namespace engine
