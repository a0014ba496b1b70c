#pragma once
// The widget registry: every widget code needs carries a GUI_ID, and windows
// find their widgets by that number and bind their buttons by it. Built once
// at start from the subtree of "UI Root (2D)"; process-wide.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/app/GUI_ID.h"
#include "engine/core/Node.h"

namespace stylist {

class GUI_IDManager {
  public:
    static constexpr std::string_view kUiRootName = "UI Root (2D)";

    static inline std::vector<GUI_ID*> m_IDList;
    static inline bool m_Init = false;

    // Registers every GUI_ID below "UI Root (2D)" (searched from `sceneRoot`),
    // inactive ones included, in tree order; the first of an id wins. Once.
    static void Init(engine::Node& sceneRoot);

    // The object registered under `id`, or null.
    static engine::Node* FindNode(int id);
    // The widget of kind T on the object registered under `id`, or null.
    template <class T>
    static T* FindInID(int id) {
        engine::Node* node = FindNode(id);
        if (node == nullptr) return nullptr;
        if constexpr (std::is_same_v<T, engine::Node>) {
            return node;
        } else {
            return node->GetComponent<T>();
        }
    }

    // A click on the button under `_Index` runs `_functionName` on `_Target`.
    // Binding again adds a second binding. No button under the id: nothing.
    static void SetButtonEvent(int _Index, engine::Component* _Target, std::string _functionName);
    // Removes every child of `_Root`.
    static void ClearSubObj(engine::Node& _Root);

    // Empties the registry (scene teardown).
    static void Clear();
    // Drops a component that is going away.
    static void Forget(const GUI_ID* component);
};

}  // namespace stylist
