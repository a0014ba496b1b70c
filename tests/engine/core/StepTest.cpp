// Steps and delayed calls: the exact frame each wait resumes in, nesting,
// and steps ending with their owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"

namespace engine {
namespace {

using ::testing::IsEmpty;

class Host : public Component {
    ENGINE_COMPONENT(Host)
  public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

// Counts destroyed coroutine frames: a stopped step is destroyed, not leaked.
struct FrameGuard {
    explicit FrameGuard(int& count) : m_Count(count) {}
    ~FrameGuard() { ++m_Count; }
    int& m_Count;
};

class StepTest : public ::testing::Test {
  public:
    StepTest() {
        host = &app.GetScene().Root().AddChild("host").AddComponent<Host>();
        app.AddFrameHook(FramePhase::Draw, [this] { Mark("draw"); });
    }
    std::int64_t Frame() const { return app.GetTime().frameCount; }
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }

    App app;
    Host* host = nullptr;
    std::vector<std::string> log;
};

Step WaitLoop(StepTest* test, std::vector<std::int64_t>* frames, const App* app, int rounds) {
    (void)test;
    for (int i = 0; i < rounds; ++i) {
        co_await WaitForSeconds(0.1f);
        frames->push_back(app->GetTime().frameCount);
    }
}

TEST_F(StepTest, TenthOfASecondIsThreeFramesEveryTime) {
    std::vector<std::int64_t> frames;
    app.RunFrames(1);
    host->onUpdate = [&] {
        host->StartStep(WaitLoop(this, &frames, &app, 100));
        host->onUpdate = nullptr;
    };
    app.RunFrames(400);
    ASSERT_EQ(frames.size(), 100u);
    // Started in frame 2: 0.1 s later is frame 5, then every third frame, without drift.
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], 2 + 3 * static_cast<int>(i + 1)) << i;
}

Step Sequence(StepTest* test) {
    test->log.push_back("begin");
    co_await NextFrame();
    test->log.push_back("next");
    co_await EndOfFrame();
    test->log.push_back("end");
    co_await EndOfFrame();
    test->log.push_back("end2");
}

TEST_F(StepTest, StartsSynchronouslyThenResumesInTheRightPhase) {
    host->onUpdate = [&] {
        Mark("update");
        if (Frame() == 1) {
            host->StartStep(Sequence(this));
            Mark("started");
        }
    };
    app.RunFrames(3);
    // Tags without a frame were written by the step; the frame is that of the tag before.
    const std::vector<std::string> expected = {"update@1", "begin", "started@1", "draw@1", "update@2", "next",
                                               "draw@2",   "end",   "update@3",  "draw@3", "end2"};
    EXPECT_EQ(log, expected);
}

Step Until(bool* flag, std::vector<std::int64_t>* frames, const App* app) {
    co_await WaitUntil([flag] { return *flag; });
    frames->push_back(app->GetTime().frameCount);
    co_await WaitUntil([] { return true; });  // already true: no wait at all
    frames->push_back(app->GetTime().frameCount);
}

TEST_F(StepTest, WaitUntilResumesInTheFrameThePredicateHolds) {
    bool flag = false;
    std::vector<std::int64_t> frames;
    host->StartStep(Until(&flag, &frames, &app));
    app.RunFrames(5);
    EXPECT_THAT(frames, IsEmpty());
    host->onUpdate = [&] { flag = true; };  // set in frame 6's Update, seen after it
    app.RunFrames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{6, 6}));
    EXPECT_EQ(app.GetScheduler().Count(), 0u);
}

Step Inner(std::vector<std::string>* log, const App* app) {
    log->push_back("inner start " + std::to_string(app->GetTime().frameCount));
    co_await NextFrame();
    co_await NextFrame();
    log->push_back("inner end " + std::to_string(app->GetTime().frameCount));
}

Step Outer(std::vector<std::string>* log, const App* app) {
    co_await Inner(log, app);
    log->push_back("outer after " + std::to_string(app->GetTime().frameCount));
    co_await Inner(log, app);
    log->push_back("outer done " + std::to_string(app->GetTime().frameCount));
}

TEST_F(StepTest, AwaitingAStepResumesWhenItFinishes) {
    host->StartStep(Outer(&log, &app));
    app.RunFrames(5);
    const std::vector<std::string> expected = {"inner start 0", "inner end 2", "outer after 2",
                                               "inner start 2", "inner end 4", "outer done 4"};
    std::erase_if(log, [](const std::string& line) { return line.starts_with("draw"); });
    EXPECT_EQ(log, expected);
}

Step Forever(int* resumed, int* destroyed) {
    FrameGuard guard(*destroyed);
    for (;;) {
        co_await NextFrame();
        ++*resumed;
    }
}

Step NestedForever(int* resumed, int* destroyed) {
    FrameGuard guard(*destroyed);
    co_await Forever(resumed, destroyed);
}

TEST_F(StepTest, StepsEndWithTheirComponent) {
    int resumed = 0;
    int destroyed = 0;
    host->StartStep(NestedForever(&resumed, &destroyed));
    app.RunFrames(2);
    EXPECT_EQ(resumed, 2);
    host->onUpdate = [&] { host->node().Destroy(); };
    app.RunFrames(3);
    EXPECT_EQ(resumed, 2);    // destroyed in Update, before the step phase
    EXPECT_EQ(destroyed, 2);  // both frames, outer and inner
    EXPECT_EQ(app.GetScheduler().Count(), 0u);
}

Step StopperStep(Host* victimOwner, Host* self, std::vector<std::string>* log, int* resumed,
                 int* victimDestroyed) {
    co_await NextFrame();
    victimOwner->StopAllSteps();
    log->push_back("stopped others");
    // Starting a step while running: it runs at once up to its first wait.
    self->StartStep(Forever(resumed, victimDestroyed));
    self->StopAllSteps();  // ends this very step after it suspends, and the one just started
    log->push_back("still running to the next wait");
    co_await NextFrame();
    log->push_back("never");
}

TEST_F(StepTest, AStepMayStopOtherStepsAndItself) {
    Host& other = app.GetScene().Root().AddChild("other").AddComponent<Host>();
    int resumed = 0;
    int destroyed = 0;
    other.StartStep(Forever(&resumed, &destroyed));
    // `other` resumes once in frame 1, then the stopper ends it.
    host->StartStep(StopperStep(&other, host, &log, &resumed, &destroyed));
    app.RunFrames(3);
    std::erase_if(log, [](const std::string& line) { return line.starts_with("draw"); });
    EXPECT_EQ(log, (std::vector<std::string>{"stopped others", "still running to the next wait"}));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(app.GetScheduler().Count(), 0u);
}

TEST_F(StepTest, InvokeRunsOnceWhenDueAndEndsWithItsOwner) {
    std::vector<std::int64_t> calls;
    host->Invoke(0.5f, [&] { calls.push_back(Frame()); });
    host->StopAllSteps();  // delayed calls are not steps
    app.RunFrames(20);
    EXPECT_EQ(calls, (std::vector<std::int64_t>{15}));

    host->Invoke(0.5f, [&] { calls.push_back(Frame()); });
    host->CancelInvoke();
    host->Invoke(0.0f, [&] { calls.push_back(Frame()); });  // never within the current frame
    host->node().Destroy();
    app.RunFrames(20);
    EXPECT_EQ(calls, (std::vector<std::int64_t>{15}));
}

}  // namespace
}  // namespace engine
