/*
 * Keeps the node tree: ownership, lookup, destruction and deep copies. Parents own their children
 * through unique_ptr, and the raw m_Parent pointer leads back up to the root, the one node whose
 * m_Scene is read. Destroy takes a node out of its parent at once and leaves the deletion to the
 * scene, if there is one. Clone first copies the whole subtree and then re-points fields with the
 * map built on the way.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

Node::Node(std::string name) : m_Name(std::move(name)) {}

Node::~Node() {
    // Children first, so that a component's OnDestroy still sees its own node whole.
    m_Children.clear();
    for (auto& component : m_Components) {
        // A step never outlives its owner, nor resumes into a half-destroyed one.
        if (component->m_Scheduler != nullptr) component->m_Scheduler->StopOwner(component.get());
    }
    // OnDestroy runs for all components before any is freed, so one may still reach another on the
    // same node.
    for (auto& component : m_Components) component->OnDestroy();
    m_Components.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node != nullptr; node = node->m_Parent) {
        if (!node->m_Active) return false;
    }
    return true;
}

// Applies each ancestor's scale and then its offset, from the parent up to the root; the node's
// own scale plays no part. A child at x = 10 under a root at x = 100 with scale 2 ends at 120.
Vec2 Node::WorldPosition() const {
    Vec2 position = localPosition;
    for (const Node* node = m_Parent; node != nullptr; node = node->m_Parent) {
        position =
            Vec2{position.x * node->localScale.x, position.y * node->localScale.y} + node->localPosition;
    }
    return position;
}

Node& Node::AddChild(std::string name) {
    return AdoptChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AdoptChild(std::unique_ptr<Node> child) {
    child->m_Parent = this;
    // A former root may carry a scene pointer. Clearing it keeps the node from reporting that
    // scene if it is detached again later.
    child->m_Scene = nullptr;
    m_Children.push_back(std::move(child));
    return *m_Children.back();
}

std::unique_ptr<Node> Node::DetachChild(Node& child) {
    auto it = std::find_if(m_Children.begin(), m_Children.end(),
                           [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
    if (it == m_Children.end()) return nullptr;
    // Ownership must move out before the erase, which would otherwise delete the node.
    std::unique_ptr<Node> owned = std::move(*it);
    m_Children.erase(it);
    owned->m_Parent = nullptr;
    return owned;
}

std::size_t Node::SiblingIndex() const {
    // A root reports 0, the same as a first child.
    if (m_Parent == nullptr) return 0;
    const auto& siblings = m_Parent->m_Children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

// Takes one name per turn: "A/B" looks for child A, then for B below it. Among siblings of the
// same name only the first is followed, even when the rest of the path exists only under another.
// An unmatched name gives null.
Node* Node::Find(std::string_view path) {
    Node* node = this;
    while (!path.empty() && node != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        Node* next = nullptr;
        for (const auto& child : node->m_Children) {
            if (child->m_Name == part) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return node;
}

Node* Node::FindDeep(std::string_view name) {
    if (m_Name == name) return this;
    for (const auto& child : m_Children) {
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

// Names are put in front while walking up. The result is also empty when the node is the ancestor
// itself, so an empty path alone does not tell the two cases apart.
std::string Node::PathFrom(const Node& ancestor) const {
    std::string path;
    for (const Node* node = this; node != nullptr; node = node->m_Parent) {
        if (node == &ancestor) return path;
        path = path.empty() ? node->m_Name : node->m_Name + "/" + path;
    }
    return {};
}

namespace {

void StopSubtreeSteps(Node& node) {
    for (const auto& component : node.Components()) {
        if (Scheduler* scheduler = Node::SchedulerOf(*component)) scheduler->StopOwner(component.get());
    }
    for (const auto& child : node.Children()) StopSubtreeSteps(*child);
}

}  // namespace

Scheduler* Node::SchedulerOf(const Component& component) {
    return component.m_Scheduler;
}

void Node::Destroy() {
    // Must be read before detaching, because a detached node is its own root and has no scene.
    Scene* scene = GetScene();
    std::unique_ptr<Node> self;
    // From here `self` owns the node. Without a scene it is deleted before this call returns, so
    // the caller must not use it afterwards.
    if (m_Parent != nullptr) self = m_Parent->DetachChild(*this);
    if (!self) return;  // a root is destroyed by its owner
    // Gone from the tree at once: its steps end now, not at the end of the frame.
    StopSubtreeSteps(*self);
    if (scene != nullptr) {
        scene->DeferDestroy(std::move(self));
    }
    // Without a scene, `self` goes out of scope here and deletes the node.
}

// Goes from the last child to the first. Each Destroy takes its node out of m_Children, which is
// what ends the loop.
void Node::DestroyChildren() {
    while (!m_Children.empty()) m_Children.back()->Destroy();
}

Component& Node::AttachComponent(std::unique_ptr<Component> component) {
    component->m_Node = this;
    component->m_Started = false;
    m_Components.push_back(std::move(component));
    Component& attached = *m_Components.back();
    // Comes last, so that BindOps can already use node() and find the component in the node's
    // list.
    attached.BindOps();
    return attached;
}

// When inactive nodes are left out, one inactive node also cuts off everything below it. Sizes are
// read again each turn, so components and children appended during the broadcast are called too.
void Node::BroadcastOp(std::string_view name, bool includeInactive) {
    if (!includeInactive && !m_Active) return;
    // Index loops: an operation may add components or children.
    for (std::size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->ops.Call(name);
    for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->BroadcastOp(name, includeInactive);
}

Component* FieldBinder::FindComponentOn(Node& node, bool (*accepts)(Component*)) {
    for (const auto& component : node.Components()) {
        if (accepts(component.get())) return component.get();
    }
    return nullptr;
}

Scene* Node::GetScene() const {
    const Node* node = this;
    while (node->m_Parent != nullptr) node = node->m_Parent;
    return node->m_Scene;
}

namespace {

using NodeMap = std::vector<std::pair<const Node*, Node*>>;

// Records each source node with its copy and attaches components in source order, which
// RemapBinder's index lookup relies on. Attaching runs BindOps while copied pointer fields may
// still refer to the source, so an operation should read such fields when called, not when bound.
std::unique_ptr<Node> CopyTree(const Node& source, NodeMap& map) {
    auto copy = std::make_unique<Node>(source.Name());
    copy->SetActive(source.ActiveSelf());
    copy->localPosition = source.localPosition;
    copy->localScale = source.localScale;
    map.emplace_back(&source, copy.get());
    for (const auto& component : source.Components()) copy->AttachComponent(component->Clone());
    for (const auto& child : source.Children()) copy->AdoptChild(CopyTree(*child, map));
    return copy;
}

// Re-points fields that refer into the source subtree at the same place in the copy.
class RemapBinder final : public FieldBinder {
  public:
    explicit RemapBinder(const NodeMap& map) : m_Map(map) {}

  protected:
    void BindNode(std::string_view, Node*& ref) override {
        // A null reference or one outside the copied subtree has no entry and stays as it is, so
        // the copy shares outside nodes with its source.
        if (Node* mapped = Mapped(ref)) ref = mapped;
    }
    void BindComponent(std::string_view, Component*& ref, const std::function<Component*(Node&)>&) override {
        if (ref == nullptr || !ref->HasNode()) return;
        Node* mapped = Mapped(&ref->node());
        if (mapped == nullptr) return;
        const auto& sourceComponents = ref->node().Components();
        for (std::size_t i = 0; i < sourceComponents.size(); ++i) {
            if (sourceComponents[i].get() == ref) {
                // The position identifies the counterpart exactly, even when a node holds two
                // components of the same type.
                ref = mapped->Components()[i].get();
                return;
            }
        }
    }

  private:
    Node* Mapped(const Node* source) const {
        for (const auto& [from, to] : m_Map) {
            if (from == source) return to;
        }
        return nullptr;
    }
    const NodeMap& m_Map;
};

}  // namespace

std::unique_ptr<Node> Node::Clone() const {
    NodeMap map;
    std::unique_ptr<Node> copy = CopyTree(*this, map);
    RemapBinder binder(map);
    // Runs only after the whole tree is copied, since a field may point at a node that comes later
    // in tree order. Value fields keep their copied contents, because RemapBinder does not
    // override Value.
    for (const auto& [source, target] : map) {
        (void)source;
        for (const auto& component : target->Components()) component->DeclareFields(binder);
    }
    return copy;
}

}  // namespace engine
