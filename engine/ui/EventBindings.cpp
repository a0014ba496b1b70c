/*
 * Stores what a widget event should run and runs it against live components. Invoke takes each
 * binding's direct target or resolves its class name through ResolveTarget, then calls the named
 * operation with the sender. One process-wide resolver, when installed, replaces the default tree
 * search.
 */
#include "engine/ui/EventBindings.h"

#include "base/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the resolver can be installed even during
// static initialisation.
TargetResolver& InstalledResolver() {
    static TargetResolver resolver;
    return resolver;
}

// Depth first: a node's own components are tried before its children. Inactive nodes and disabled
// components are found too.
Component* FindByType(Node& node, std::string_view typeName) {
    for (const auto& component : node.Components()) {
        if (component->TypeName() == typeName) return component.get();
    }
    for (const auto& child : node.Children()) {
        if (Component* found = FindByType(*child, typeName)) return found;
    }
    return nullptr;
}

}  // namespace

void SetTargetResolver(TargetResolver resolver) {
    InstalledResolver() = std::move(resolver);
}

Component* ResolveTarget(std::string_view typeName, Node& sender) {
    // An installed resolver has the final word; if it returns null, the tree is not searched.
    if (InstalledResolver()) return InstalledResolver()(typeName, sender);
    Node* root = &sender;
    while (root->Parent() != nullptr) root = root->Parent();
    return FindByType(*root, typeName);
}

void EventBindings::Add(Component* target, std::string op) {
    if (target == nullptr) return;
    m_List.push_back({target, {}, std::move(op)});
}

void EventBindings::Prepend(Component* target, std::string op) {
    if (target == nullptr) return;
    m_List.insert(m_List.begin(), {target, {}, std::move(op)});
}

void EventBindings::AddByName(std::string targetType, std::string op) {
    m_List.push_back({nullptr, std::move(targetType), std::move(op)});
}

void EventBindings::Invoke(Node& sender) const {
    // A handler may bind or clear bindings of this very widget; run the ones
    // that were there when the event happened.
    std::vector<Binding> bindings = m_List;
    for (const Binding& binding : bindings) {
        Component* target = binding.target;
        if (target == nullptr) {
            // The result is not stored, so a named target is looked up afresh on each event.
            target = ResolveTarget(binding.targetType, sender);
            if (target == nullptr) {
                base::LogDebug("binding on '", sender.Name(), "': no ", binding.targetType, " for ",
                               binding.op);
                // A missing target skips this binding alone; later ones still run.
                continue;
            }
        }
        if (!target->ops.Call(binding.op, &sender)) {
            base::LogDebug("binding on '", sender.Name(), "': ", target->TypeName(), " has no operation ",
                           binding.op);
        }
    }
}

}  // namespace engine
