#pragma once
// The application: the scene (with its time and scheduler), the resources and
// the platform services, and the frame loop that runs them. One frame:
//   input (platform events, HTTP, ads events, input hooks)
//   -> Start of components not yet started (active nodes, tree order)
//   -> Update (active nodes, enabled components, tree order)
//   -> steps and delayed calls that are due
//   -> LateUpdate -> draw (renderer, then draw hooks) -> end-of-frame steps
//   -> deferred destruction.
// Each phase walks a snapshot of the tree taken when the phase begins: a
// component added during a phase waits for the next one, and one whose node
// was destroyed, deactivated or disabled meanwhile is skipped.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace engine {

struct AppOptions {
    std::filesystem::path resourceRoot;  // empty: Resources::FindRoot
    int targetFrameRate = 30;
};

enum class FramePhase { Input, Draw };

class App {
  public:
    // The frame time of fixed-step runs (tests, headless scripts).
    static constexpr float kFixedFrameTime = 1.0f / 30.0f;

    explicit App(Platform platform = {}, AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Scene& GetScene() { return *m_Scene; }
    Scheduler& GetScheduler() { return m_Scene->GetScheduler(); }
    const Time& GetTime() const { return m_Scene->GetTime(); }
    Resources& GetResources() { return m_Resources; }
    Platform& GetPlatform() { return m_Platform; }

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return m_TargetFrameRate; }

    // Extra work in a phase (the widget input dispatcher, the server link's
    // poll, an overlay drawn over the scene). Returns an id for RemoveFrameHook.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // One frame of `deltaSeconds` game time.
    void Tick(float deltaSeconds);
    // Fixed-step runs of kFixedFrameTime per frame.
    void RunFrames(int count);
    // As many fixed frames as `seconds` covers (0.1 s = 3 frames).
    void RunFor(double seconds);
    // Fixed frames, unpaced, until quit is requested or `maxFrames` ran (negative: no limit).
    // Returns the frames run.
    std::int64_t RunUntilQuit(std::int64_t maxFrames = -1);
    // The real loop: frames paced at the target frame rate by the platform
    // clock, each with the wall-clock time that passed (at most 0.25 s), until quit.
    void Run();

    bool QuitRequested() const;

  private:
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> action;
    };

    void RunHooks(FramePhase phase);
    void StartPhase();
    void UpdatePhase(bool late);
    bool Runs(const Component& component) const;

    Platform m_Platform;
    Resources m_Resources;
    std::unique_ptr<Scene> m_Scene;
    int m_TargetFrameRate = 30;
    std::vector<Hook> m_Hooks;
    int m_NextHookId = 1;
    double m_RealStart = 0.0;
    double m_LastReal = 0.0;
    std::vector<Component*> m_Snapshot;
};

}  // namespace engine
