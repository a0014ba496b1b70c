/*
 * Ties a component's timed work to the scene its node tree belongs to. Starting a step or a
 * delayed call looks the scene up through the node, so it needs an attached tree. Stopping goes
 * through m_Scheduler instead, which still works after the node has been detached.
 */
#include "engine/core/Component.h"

#include "base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

Component::~Component() {
    // The derived part is already gone here; ~Node therefore stops its components' steps earlier,
    // before OnDestroy.
    if (m_Scheduler != nullptr) m_Scheduler->StopOwner(this);
}

Scene* Component::GetScene() const {
    return m_Node != nullptr ? m_Node->GetScene() : nullptr;
}

App* Component::GetApp() const {
    Scene* scene = GetScene();
    return scene != nullptr ? scene->GetApp() : nullptr;
}

const Time* Component::GetTime() const {
    Scene* scene = GetScene();
    return scene != nullptr ? &scene->GetTime() : nullptr;
}

void Component::StartStep(Step step) {
    Scene* scene = GetScene();
    if (scene == nullptr) {
        base::LogWarning("StartStep: ", TypeName(), " is not in a scene; the step is dropped");
        return;
    }
    scene->GetScheduler().Start(std::move(step), this);
}

void Component::StopAllSteps() {
    // The two flags select steps and delayed calls, in that order.
    if (m_Scheduler != nullptr) m_Scheduler->StopOwner(this, true, false);
}

void Component::Invoke(float seconds, std::function<void()> action) {
    Scene* scene = GetScene();
    if (scene == nullptr) {
        base::LogWarning("Invoke: ", TypeName(), " is not in a scene; the call is dropped");
        return;
    }
    scene->GetScheduler().Invoke(seconds, std::move(action), this);
}

void Component::CancelInvoke() {
    if (m_Scheduler != nullptr) m_Scheduler->StopOwner(this, false, true);
}

}  // namespace engine
