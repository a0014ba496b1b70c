#pragma once
// Handlers bound to a widget event (a click, a toggle's change): each runs
// once per event, in the order bound. A binding names an operation of a
// target; a target without that operation ignores the event. Bindings made
// by the layout name their target by class and are looked up when they fire.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Node;

// Finds the component a layout binding names by class. The default finds the
// first component of that type in the sender's whole tree (windows exist once).
using TargetResolver = std::function<Component*(std::string_view typeName, Node& sender)>;
// Installs the application's resolver; an empty one restores the default.
void SetTargetResolver(TargetResolver resolver);
Component* ResolveTarget(std::string_view typeName, Node& sender);

class EventBindings {
  public:
    void Add(Component* target, std::string op);
    // Binds ahead of every binding made so far (runs first on the next event).
    void Prepend(Component* target, std::string op);
    void AddByName(std::string targetType, std::string op);
    void Clear() { m_List.clear(); }
    std::size_t Count() const { return m_List.size(); }
    bool Empty() const { return m_List.empty(); }

    // Runs every binding with `sender` as the argument of one-argument operations.
    void Invoke(Node& sender) const;

    struct Binding {
        Component* target = nullptr;
        std::string targetType;  // when bound by name
        std::string op;
    };
    const std::vector<Binding>& List() const { return m_List; }

  private:
    std::vector<Binding> m_List;
};

}  // namespace engine
