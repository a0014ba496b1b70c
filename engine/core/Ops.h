#pragma once
// The table of named operations every component carries. Buttons bound by
// name and broadcasts such as "InitGUI" call through it; a name the table
// lacks is simply not called.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Node;

class Ops {
public:
    using Action = std::function<void()>;
    using NodeAction = std::function<void(Node&)>;  // receives the clicked button's object

    Ops() = default;
    // Operations capture their component; a copy must bind its own.
    Ops(const Ops&) {}
    Ops& operator=(const Ops&) { return *this; }

    void On(std::string name, Action action) { Add(std::move(name), std::move(action), {}); }
    void On(std::string name, NodeAction action) { Add(std::move(name), {}, std::move(action)); }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Runs the operation; `arg` is passed to one-argument operations (they are
    // skipped when there is no argument). Returns false when the name is unknown.
    bool Call(std::string_view name, Node* arg = nullptr) const {
        const Entry* entry = Find(name);
        if (entry == nullptr) return false;
        if (entry->action) {
            entry->action();
        } else if (entry->nodeAction && arg != nullptr) {
            entry->nodeAction(*arg);
        }
        return true;
    }

private:
    struct Entry {
        std::string name;
        Action action;
        NodeAction nodeAction;
    };

    void Add(std::string name, Action action, NodeAction nodeAction) {
        for (Entry& entry : m_Entries) {
            if (entry.name == name) {
                entry.action = std::move(action);
                entry.nodeAction = std::move(nodeAction);
                return;
            }
        }
        m_Entries.push_back({std::move(name), std::move(action), std::move(nodeAction)});
    }

    const Entry* Find(std::string_view name) const {
        for (const Entry& entry : m_Entries) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> m_Entries;
};

}  // namespace engine
