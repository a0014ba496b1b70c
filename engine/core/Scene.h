#pragma once
// The scene: the root of the node tree, its frame time, the scheduler of its
// steps and delayed calls, and deferred destruction. The App drives it.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class App;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *m_Root; }

    Time& GetTime() { return m_Time; }
    Scheduler& GetScheduler() { return m_Scheduler; }
    App* GetApp() const { return m_App; }
    void SetApp(App* app) { m_App = app; }

    // Takes a node removed from the tree; it is deleted at the end of the frame.
    void DeferDestroy(std::unique_ptr<Node> node);
    // Deletes every node handed to DeferDestroy.
    void FlushDestroyed();

  private:
    // Declared before the tree: components stop their steps as they die.
    Time m_Time;
    Scheduler m_Scheduler{m_Time};
    App* m_App = nullptr;
    std::unique_ptr<Node> m_Root;
    std::vector<std::unique_ptr<Node>> m_Destroyed;
};

}  // namespace engine
