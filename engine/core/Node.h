#pragma once
// A scene object: a name, an active flag, a local position, children and
// components. Nodes own their children and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Scene;
class Scheduler;

class Node {
  public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    void SetActive(bool active) { m_Active = active; }
    bool ActiveSelf() const { return m_Active; }
    // Itself and every ancestor active.
    bool ActiveInHierarchy() const;

    Vec2 localPosition;
    Vec2 localScale{1.0f, 1.0f};
    Vec2 WorldPosition() const;

    // Hierarchy.
    Node* Parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_Children; }
    std::size_t ChildCount() const { return m_Children.size(); }
    Node* Child(std::size_t index) const {
        return index < m_Children.size() ? m_Children[index].get() : nullptr;
    }
    Node& AddChild(std::string name);
    Node& AdoptChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> DetachChild(Node& child);
    std::size_t SiblingIndex() const;
    // A descendant by names separated by '/', relative to this node ("" is this node).
    Node* Find(std::string_view path);
    // The first node named `name` in this subtree, this node included, in tree order.
    Node* FindDeep(std::string_view name);
    // This node's path below `ancestor` ("A/B"), or "" if it is not below it.
    std::string PathFrom(const Node& ancestor) const;

    // Removes the node from its parent at once; it is deleted at the end of the
    // frame (or at once when the tree belongs to no scene).
    void Destroy();
    void DestroyChildren();

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_Components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    // Tree order (this node first), inactive nodes included unless asked otherwise.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !m_Active) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : m_Children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !m_Active) return;
        for (const auto& component : m_Components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
        }
        for (const auto& child : m_Children) child->GetComponentsInChildren(out, includeInactive);
    }

    // Calls the named operation on every component of the subtree that has one, in tree order.
    void BroadcastOp(std::string_view name, bool includeInactive = true);

    // A deep copy of this subtree. Component fields that point into the copied
    // subtree are re-pointed at the copy; the copy has no parent.
    std::unique_ptr<Node> Clone() const;

    // The scene of this tree: set on the root by the scene, found by walking up.
    Scene* GetScene() const;
    void SetSceneOfRoot(Scene* scene) { m_Scene = scene; }

    // The scheduler holding a component's steps (for ending them with their node).
    static Scheduler* SchedulerOf(const Component& component);

  private:
    std::string m_Name;
    bool m_Active = true;
    Node* m_Parent = nullptr;
    Scene* m_Scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
