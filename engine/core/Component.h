#pragma once
// The one base class of everything that lives on a scene node: windows,
// managers, slots and widgets. A component has a life cycle driven by the
// frame loop, a table of named operations, and declares the fields that the
// layout sets (and that a clone re-points at its own copy).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ops.h"

namespace engine {

class Component;
class App;
class Node;
class Scene;
class Scheduler;
class Step;
struct Time;

// Visits the fields a component exposes to the layout loader and to cloning.
// Pointer fields name a node or a component (by a child path in the layout);
// value fields take a literal from the layout.
class FieldBinder {
  public:
    virtual ~FieldBinder() = default;

    template <class T>
    void Field(std::string_view name, T*& ref) {
        if constexpr (std::is_same_v<T, Node>) {
            BindNode(name, ref);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "fields point at nodes or components");
            Component* current = ref;
            BindComponent(name, current, [](Node& node) -> Component* {
                return FindComponentOn(node, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
            });
            ref = dynamic_cast<T*>(current);
        }
    }

    virtual void Value(std::string_view /*name*/, int& /*value*/) {}
    virtual void Value(std::string_view /*name*/, float& /*value*/) {}
    virtual void Value(std::string_view /*name*/, bool& /*value*/) {}
    virtual void Value(std::string_view /*name*/, std::string& /*value*/) {}

  protected:
    virtual void BindNode(std::string_view name, Node*& ref) = 0;
    // `pick` returns the component of the field's type on a node, or null.
    virtual void BindComponent(std::string_view name, Component*& ref,
                               const std::function<Component*(Node&)>& pick) = 0;

  private:
    // The first component on `node` that `accepts` takes (defined with Node,
    // out of line, so that users of this header need not see Node).
    static Component* FindComponentOn(Node& node, bool (*accepts)(Component*));
};

class Component {
  public:
    Component() = default;
    // A copy takes the fields of its source but none of the engine's
    // bookkeeping: it belongs to no node and has bound no operations yet.
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The name the layout knows this type by; see ENGINE_COMPONENT.
    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Called once when the component is attached to a node: fill `ops` here.
    virtual void BindOps() {}
    // Fields set with the layout and re-pointed by clones.
    virtual void DeclareFields(FieldBinder& /*binder*/) {}

    // Life cycle, driven by the frame loop.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    Node& node() const { return *m_Node; }
    bool HasNode() const { return m_Node != nullptr; }
    // The scene this component's tree belongs to, or null for a free tree.
    Scene* GetScene() const;
    bool IsStarted() const { return m_Started; }

    // The application running this component's scene, or null (a bare scene or a free tree).
    App* GetApp() const;
    // The frame time of this component's scene, or null outside a scene.
    const Time* GetTime() const;

    // Sequential work owned by this component: it ends when the component is
    // destroyed (or its node is). Runs at once up to its first wait; see Step.h.
    void StartStep(Step step);
    // Ends this component's steps (not its delayed calls).
    void StopAllSteps();
    // Calls `action` after `seconds` of game time, unless the component is destroyed first.
    void Invoke(float seconds, std::function<void()> action);
    // Drops this component's pending delayed calls.
    void CancelInvoke();

    Ops ops;
    bool enabled = true;

  private:
    friend class Node;
    friend class Scene;
    friend class Scheduler;
    friend class App;
    Node* m_Node = nullptr;
    bool m_Started = false;
    // The scheduler holding this component's steps, so that they end with it.
    Scheduler* m_Scheduler = nullptr;
};

}  // namespace engine

// Gives a component class its layout type name and its clone.
#define ENGINE_COMPONENT(Type)                                    \
  public:                                                         \
    static constexpr std::string_view kTypeName = #Type;          \
    std::string_view TypeName() const override {                  \
        return kTypeName;                                         \
    }                                                             \
    std::unique_ptr<::engine::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                     \
    }
