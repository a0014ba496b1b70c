/*
 * Owns the scene and drives it frame by frame. Run, RunFrames, RunFor and RunUntilQuit all go
 * through Tick, which updates the time, begins the input frame, starts and updates components,
 * resumes scheduled steps, draws, and flushes destroyed nodes last. Component passes work on a
 * snapshot of raw pointers, so nodes must stay allocated until that last step. Run measures its
 * steps with the clock; the others pass the fixed frame time.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/core/SystemClock.h"

namespace engine {
namespace {

// Components of active nodes in tree order.
void CollectActive(Node& node, std::vector<Component*>& out) {
    // An inactive node hides its whole subtree.
    if (!node.ActiveSelf()) return;
    for (const auto& component : node.Components()) out.push_back(component.get());
    for (const auto& child : node.Children()) CollectActive(*child, out);
}

// Start passes per frame: components created by Start also start this frame,
// but a chain that keeps creating more cannot stall the loop.
constexpr int kMaxStartPasses = 8;
// Longest step in seconds that Run() passes on: after a stall of 2 s the components see 0.25.
constexpr double kMaxRealDelta = 0.25;

}  // namespace

App::App(Platform platform, AppOptions options)
    : m_Platform(std::move(platform)),
      m_Resources(Resources::FindRoot(options.resourceRoot)),
      m_Scene(std::make_unique<Scene>()) {
    // Must come before the first Now() below; later code uses the clock without a null check.
    if (!m_Platform.clock) m_Platform.clock = std::make_unique<SystemClock>();
    m_Scene->SetApp(this);
    SetTargetFrameRate(options.targetFrameRate);
    m_RealStart = m_LastReal = m_Platform.clock->Now();
}

App::~App() {
    // The tree goes first: components may still use the platform as they end.
    m_Scene.reset();
}

void App::SetTargetFrameRate(int framesPerSecond) {
    m_TargetFrameRate = std::clamp(framesPerSecond, 1, 240);
}

int App::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = m_NextHookId++;
    m_Hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void App::RemoveFrameHook(int id) {
    for (Hook& hook : m_Hooks) {
        // Clearing the action keeps the indices of a running RunHooks loop valid.
        if (hook.id == id) hook.action = nullptr;  // erased after the running phase
    }
}

void App::RunHooks(FramePhase phase) {
    // Index loop: a hook may add hooks.
    for (std::size_t i = 0; i < m_Hooks.size(); ++i) {
        if (m_Hooks[i].phase != phase || !m_Hooks[i].action) continue;
        std::function<void()> action = m_Hooks[i].action;  // the hook may remove itself
        action();
    }
    std::erase_if(m_Hooks, [](const Hook& hook) { return !hook.action; });
}

// Checked again right before each call, so a component disabled or detached earlier in the same
// pass is skipped.
bool App::Runs(const Component& component) const {
    return component.enabled && component.HasNode() && component.node().GetScene() == m_Scene.get() &&
           component.node().ActiveInHierarchy();
}

// If A's Start creates B, pass one starts A, pass two starts B and pass three finds nothing and
// returns. Components that do not run yet stay unstarted and are looked at again next frame.
void App::StartPhase() {
    for (int pass = 0; pass < kMaxStartPasses; ++pass) {
        m_Snapshot.clear();
        CollectActive(m_Scene->Root(), m_Snapshot);
        const std::vector<Component*> snapshot = m_Snapshot;
        bool startedAny = false;
        for (Component* component : snapshot) {
            if (component->m_Started || !Runs(*component)) continue;
            component->m_Started = true;
            component->Start();
            startedAny = true;
        }
        if (!startedAny) return;
    }
}

// Components added during this pass are not in the snapshot and wait for a StartPhase before their
// first Update.
void App::UpdatePhase(bool late) {
    m_Snapshot.clear();
    CollectActive(m_Scene->Root(), m_Snapshot);
    const std::vector<Component*> snapshot = m_Snapshot;
    for (Component* component : snapshot) {
        // Destroyed nodes stay allocated until the end of the frame, so the
        // pointer is safe to look at; Runs() skips them.
        if (!component->m_Started || !Runs(*component)) continue;
        if (late) {
            component->LateUpdate();
        } else {
            component->Update();
        }
    }
}

void App::Tick(float deltaSeconds) {
    if (!(deltaSeconds >= 0.0f)) deltaSeconds = 0.0f;  // also NaN
    Time& time = m_Scene->GetTime();
    m_Platform.clock->OnFrame(deltaSeconds);
    double real = m_Platform.clock->Now();
    time.frameCount += 1;
    time.deltaTime = deltaSeconds;
    time.time += static_cast<double>(deltaSeconds);
    time.unscaledDeltaTime = static_cast<float>(real - m_LastReal);
    time.realTime = real - m_RealStart;
    m_LastReal = real;

    if (m_Platform.input) m_Platform.input->BeginFrame();
    if (m_Platform.http) m_Platform.http->Update();
    if (m_Platform.ads) m_Platform.ads->Pump();
    RunHooks(FramePhase::Input);

    StartPhase();
    UpdatePhase(false);
    m_Scene->GetScheduler().ResumeSteps();
    UpdatePhase(true);

    if (m_Platform.renderer) m_Platform.renderer->Draw(*m_Scene);
    RunHooks(FramePhase::Draw);

    m_Scene->GetScheduler().ResumeEndOfFrame();
    if (m_Platform.input) m_Platform.input->EndFrame();
    m_Scene->FlushDestroyed();
}

void App::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Tick(kFixedFrameTime);
}

void App::RunFor(double seconds) {
    if (!(seconds > 0.0)) return;
    // Rounds up to whole frames: 2.5 gives 3. Taking off 1e-6 keeps a quotient like 60.0000001 at
    // 60 instead of 61.
    RunFrames(static_cast<int>(std::ceil(seconds / static_cast<double>(kFixedFrameTime) - 1e-6)));
}

std::int64_t App::RunUntilQuit(std::int64_t maxFrames) {
    std::int64_t frames = 0;
    // A negative maxFrames means no limit. Quit is tested between frames, so the frame that
    // requests it is still finished and counted.
    while (!QuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        Tick(kFixedFrameTime);
        ++frames;
    }
    return frames;
}

void App::Run() {
    Clock& clock = *m_Platform.clock;
    double previous = clock.Now();
    while (!QuitRequested()) {
        const double frameStart = clock.Now();
        const double delta = std::min(frameStart - previous, kMaxRealDelta);
        previous = frameStart;
        Tick(static_cast<float>(delta));
        const double frameLength = 1.0 / m_TargetFrameRate;
        // Sleeps for what is left of the frame: at 50 frames per second and 5 ms of work, 15 ms.
        // The value is negative after an overrun.
        clock.Sleep(frameStart + frameLength - clock.Now());
    }
    base::LogInfo("quit requested; the loop ends after frame ", GetTime().frameCount);
}

bool App::QuitRequested() const {
    // Without an appControl this stays false, and Run() does not return.
    return m_Platform.appControl && m_Platform.appControl->QuitRequested();
}

}  // namespace engine
