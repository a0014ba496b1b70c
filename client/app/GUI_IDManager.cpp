/*
 * Collects the numbered widgets of the scene once, then answers lookups by scanning that list. The
 * list holds plain pointers it does not own, so each component must leave it through Forget before
 * it is freed.
 */
#include "client/app/GUI_IDManager.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/ui/Button.h"

namespace stylist {

void GUI_IDManager::Init(engine::Node& sceneRoot) {
    if (m_Init) return;
    engine::Node* uiRoot = sceneRoot.FindDeep(kUiRootName);
    // m_Init stays false here, so a later call can try again.
    if (uiRoot == nullptr) {
        base::LogWarning("widget registry: no '", kUiRootName, "' in the scene");
        return;
    }
    std::vector<GUI_ID*> found;
    uiRoot->GetComponentsInChildren(found, true);
    for (GUI_ID* component : found) {
        if (component->m_ID == GUI_ID::kNoId) continue;
        engine::Node& node = component->node();
        // Runs before the duplicate check, so a repeated id is added to the name too. "Close" with
        // id 1901 becomes "Close  1901", the two-space form EscapeKey recognises.
        node.SetName(node.Name() + "  " + std::to_string(component->m_ID));
        const bool known = std::any_of(m_IDList.begin(), m_IDList.end(),
                                       [&](const GUI_ID* entry) { return entry->m_ID == component->m_ID; });
        if (known) {
            base::LogDebug("widget registry: id ", component->m_ID, " used again by '", node.Name(), "'");
            continue;
        }
        m_IDList.push_back(component);
    }
    m_Init = true;
}

engine::Node* GUI_IDManager::FindNode(int id) {
    for (GUI_ID* entry : m_IDList) {
        if (entry->m_ID == id && entry->HasNode()) return &entry->node();
    }
    return nullptr;
}

void GUI_IDManager::SetButtonEvent(int _Index, engine::Component* _Target, std::string _functionName) {
    // Null both for an unknown id and for a widget without a Button.
    auto* button = FindInID<engine::Button>(_Index);
    if (button == nullptr) {
        base::LogDebug("widget registry: no button ", _Index, " for ", _functionName);
        return;
    }
    button->AddBinding(_Target, std::move(_functionName));
}

void GUI_IDManager::ClearSubObj(engine::Node& _Root) {
    _Root.DestroyChildren();
}

void GUI_IDManager::Clear() {
    m_IDList.clear();
    // Lets Init run again for the next scene.
    m_Init = false;
}

void GUI_IDManager::Forget(const GUI_ID* component) {
    // Does nothing for a duplicate or an id of -1, as neither was listed.
    std::erase(m_IDList, component);
}

}  // namespace stylist
