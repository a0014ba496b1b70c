#pragma once
// A scrolling list of pooled rows, the way every window shows one: a
// clipping panel with its scroll view, the grid that lays the rows out, and
// the hidden row template. Rows are copies of the template under the grid,
// hidden and reused, never destroyed, so a refill costs no allocation once
// the pool has grown to the longest list. A refill starts a short countdown;
// the frame it runs out, the scroll view refits its bounds to the new rows
// and goes back to its start.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace stylist {

// The widget ids of one list: the scroll view's object (which also carries
// the clipping panel), the grid and the row template.
struct ListIds {
    int scrollView = 0;
    int grid = 0;
    int rowTemplate = 0;
};

// Slot is the row component the template carries; it has a `m_isUse` flag.
template <class Slot>
class PooledList {
  public:
    static constexpr float kResetIdle = 1e9f;

    // Finds the list's objects by id and hides the template. `owner` names
    // the list in log lines. Binding again changes nothing but the name.
    void Bind(const ListIds& ids, std::string owner) {
        m_ScrollViewPanel = GUI_IDManager::FindInID<engine::Panel>(ids.scrollView);
        m_ScrollView = GUI_IDManager::FindInID<engine::ScrollView>(ids.scrollView);
        m_Grid = GUI_IDManager::FindInID<engine::Grid>(ids.grid);
        m_Template = GUI_IDManager::FindInID<engine::Node>(ids.rowTemplate);
        Bound(std::move(owner));
    }

    // For lists set with the layout: the objects bound as fields under the
    // given names ("m_UIScrollView", "m_Grid", "m_SlotPrefab", ...); an
    // empty name leaves that object out. Call Bound() once they are set.
    void DeclareFields(engine::FieldBinder& binder, std::string_view panel, std::string_view view,
                       std::string_view grid, std::string_view rowTemplate) {
        if (!panel.empty()) binder.Field(panel, m_ScrollViewPanel);
        if (!view.empty()) binder.Field(view, m_ScrollView);
        if (!grid.empty()) binder.Field(grid, m_Grid);
        if (!rowTemplate.empty()) binder.Field(rowTemplate, m_Template);
    }

    // The objects are set (by Bind or by the layout): hides the template.
    void Bound(std::string owner) {
        m_Owner = std::move(owner);
        if (m_Template != nullptr) m_Template->SetActive(false);
    }

    // Hides every row in use; the rows stay pooled.
    void Clear() {
        for (Slot* slot : m_Slots) {
            if (!slot->m_isUse) continue;
            slot->m_isUse = false;
            slot->node().SetActive(false);
        }
    }

    // The first free row in pool order, else a new copy of the template
    // appended to the pool; null when the list has no template or grid.
    Slot* Get() {
        for (Slot* slot : m_Slots) {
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
        Slot* slot = adopted.GetComponent<Slot>();
        if (slot == nullptr) {
            base::LogError(m_Owner, ": the list template carries no ", Slot::kTypeName);
            adopted.Destroy();
            return nullptr;
        }
        slot->m_isUse = true;
        adopted.SetActive(true);
        m_Slots.push_back(slot);
        return slot;
    }

    // The rows are in: lays them out and starts the scroll reset, which runs
    // `resetAfterSeconds` later.
    void Refilled(float resetAfterSeconds) {
        Reposition();
        m_ResetCountdown = resetAfterSeconds;
    }
    void Reposition() {
        if (m_Grid != nullptr) m_Grid->Reposition();
    }

    // Lowers the countdown; true on the frame it runs out, when the view has
    // refit its bounds and gone back to its start.
    bool Tick(float deltaTime) {
        if (!TickCountdown(deltaTime)) return false;
        if (m_ScrollView != nullptr) {
            m_ScrollView->UpdateScrollbars();
            m_ScrollView->SetScrollValue(0.0f);
        }
        return true;
    }
    // The countdown alone, for a list whose reset does something else.
    bool TickCountdown(float deltaTime) {
        m_ResetCountdown -= deltaTime;
        if (m_ResetCountdown >= 0.0f) return false;
        m_ResetCountdown = kResetIdle;
        return true;
    }
    void StartCountdown(float seconds) { m_ResetCountdown = seconds; }
    void CancelReset() { m_ResetCountdown = kResetIdle; }
    float ResetCountdown() const { return m_ResetCountdown; }
    bool ResetPending() const { return m_ResetCountdown < kResetIdle; }

    engine::Panel* ScrollViewPanel() const { return m_ScrollViewPanel; }
    engine::ScrollView* ScrollView() const { return m_ScrollView; }
    engine::Grid* Grid() const { return m_Grid; }
    engine::Node* Template() const { return m_Template; }

    // Read-only sequence access over every pooled row, in use or not.
    const std::vector<Slot*>& Slots() const { return m_Slots; }
    std::size_t size() const { return m_Slots.size(); }
    bool empty() const { return m_Slots.empty(); }
    Slot* operator[](std::size_t i) const { return m_Slots[i]; }
    Slot* at(std::size_t i) const { return m_Slots.at(i); }
    Slot* back() const { return m_Slots.back(); }
    auto begin() const { return m_Slots.begin(); }
    auto end() const { return m_Slots.end(); }

  private:
    engine::Panel* m_ScrollViewPanel = nullptr;
    engine::ScrollView* m_ScrollView = nullptr;
    engine::Grid* m_Grid = nullptr;
    engine::Node* m_Template = nullptr;
    std::string m_Owner = "list";
    std::vector<Slot*> m_Slots;
    float m_ResetCountdown = kResetIdle;
};

}  // namespace stylist
