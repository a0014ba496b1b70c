#pragma once
// The scene: the root of the node tree and the frame loop that drives it.
// (The frame loop, steps and delayed calls are filled in around this.)

#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *m_Root; }

    // Takes a node removed from the tree; it is deleted at the end of the frame.
    void DeferDestroy(std::unique_ptr<Node> node);
    // Deletes every node handed to DeferDestroy.
    void FlushDestroyed();

private:
    std::unique_ptr<Node> m_Root;
    std::vector<std::unique_ptr<Node>> m_Destroyed;
};

}  // namespace engine
