#pragma once
// The pool behind every scrolling list: rows are copies of the list's
// template under the list's grid, hidden and reused, never destroyed, so a
// refill costs no allocation once the pool has grown to the longest list.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"

namespace stylist {

// T is the row component the template carries; it has a `m_isUse` flag.
template <class T>
class SlotPool {
  public:
    // The template to copy and the grid that holds (and lays out) the copies.
    // `owner` names the list in log lines.
    void Bind(engine::Node* rowTemplate, engine::Grid* grid, std::string owner) {
        m_Template = rowTemplate;
        m_Grid = grid;
        m_Owner = std::move(owner);
    }

    // Hides every row in use; the rows stay pooled.
    void Clear() {
        for (T* slot : m_Slots) {
            if (!slot->m_isUse) continue;
            slot->m_isUse = false;
            slot->node().SetActive(false);
        }
    }

    // The first free row in pool order, else a new copy of the template
    // appended to the pool; null when the list has no template or grid.
    T* Get() {
        for (T* slot : m_Slots) {
            if (slot->m_isUse) continue;
            slot->m_isUse = true;
            slot->node().SetActive(true);
            return slot;
        }
        if (m_Template == nullptr || m_Grid == nullptr) return nullptr;
        std::unique_ptr<engine::Node> copy = m_Template->Clone();
        // A row must not clip on its own inside the list's clipping panel.
        if (auto* panel = copy->GetComponent<engine::Panel>()) panel->m_Clipping = false;
        engine::Node& adopted = m_Grid->node().AdoptChild(std::move(copy));
        T* slot = adopted.GetComponent<T>();
        if (slot == nullptr) {
            base::LogError(m_Owner, ": the list template carries no ", T::kTypeName);
            adopted.Destroy();
            return nullptr;
        }
        slot->m_isUse = true;
        adopted.SetActive(true);
        m_Slots.push_back(slot);
        return slot;
    }

    const std::vector<T*>& Slots() const { return m_Slots; }

    // Read-only sequence access, so a pool reads like the list of its rows.
    std::size_t size() const { return m_Slots.size(); }
    bool empty() const { return m_Slots.empty(); }
    T* operator[](std::size_t i) const { return m_Slots[i]; }
    T* at(std::size_t i) const { return m_Slots.at(i); }
    T* back() const { return m_Slots.back(); }
    auto begin() const { return m_Slots.begin(); }
    auto end() const { return m_Slots.end(); }

  private:
    engine::Node* m_Template = nullptr;
    engine::Grid* m_Grid = nullptr;
    std::string m_Owner = "list";
    std::vector<T*> m_Slots;
};

}  // namespace stylist
