#include "engine/core/Scene.h"

namespace engine {

Scene::Scene() : m_Root(std::make_unique<Node>("Scene")) {
    m_Root->SetSceneOfRoot(this);
}

Scene::~Scene() {
    m_Destroyed.clear();
    m_Root.reset();
}

void Scene::DeferDestroy(std::unique_ptr<Node> node) {
    m_Destroyed.push_back(std::move(node));
}

void Scene::FlushDestroyed() {
    // Deleting a node may destroy more nodes; keep going until none are left.
    while (!m_Destroyed.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(m_Destroyed);
        batch.clear();
    }
}

}  // namespace engine
