/*
 * Keeps a list of shared task records and drives the coroutine behind each one. Start runs a step
 * to its first wait; ResumeSteps and ResumeEndOfFrame later resume those whose recorded wait is
 * over. Stopping marks a record and destroys its frame, and Collect then drops the records that
 * are done with.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "engine/core/Component.h"

namespace engine {
namespace {

// Game time is a sum of float frame times; a wait due "now" must not slip a
// frame because of rounding.
constexpr double kTimeEpsilon = 1e-5;

// Both parameters are held by value in the coroutine frame, so they outlive the call to Invoke.
Step DelayedCall(float seconds, std::function<void()> action) {
    co_await WaitForSeconds(seconds);
    if (action) action();
}

}  // namespace

Scheduler::~Scheduler() {
    // Owners of listed tasks lose their pointer to this scheduler before any frame is destroyed,
    // so code run by that destruction does not reach back through it.
    for (const auto& task : m_Tasks) {
        if (task->owner != nullptr && task->owner->m_Scheduler == this) task->owner->m_Scheduler = nullptr;
    }
    StopAll();
}

void Scheduler::Start(Step step, Component* owner, bool isInvoke) {
    if (!step.Valid() || step.Done()) return;
    auto task = std::make_shared<StepTask>();
    task->scheduler = this;
    task->owner = owner;
    task->isInvoke = isInvoke;
    task->current = step.GetHandle();
    step.GetHandle().promise().task = task.get();
    task->root = std::move(step);
    if (owner != nullptr) owner->m_Scheduler = this;
    // The task is listed before it first runs, so a StopOwner call made from within that first
    // stretch finds it.
    m_Tasks.push_back(task);
    Resume(task);
    Collect();
}

void Scheduler::Invoke(float seconds, std::function<void()> action, Component* owner) {
    Start(DelayedCall(seconds, std::move(action)), owner, true);
}

void Scheduler::StopOwner(const Component* owner, bool steps, bool invokes) {
    std::vector<std::shared_ptr<StepTask>> ended;
    for (std::size_t i = 0; i < m_Tasks.size(); ++i) {
        const auto& task = m_Tasks[i];
        if (task->owner != owner || task->stopped || task->finished) continue;
        // With steps true and invokes false, a delayed call is skipped here and a plain step goes
        // on to be stopped.
        if (task->isInvoke ? !invokes : !steps) continue;
        task->stopped = true;
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running task
        // is only marked and Resume destroys its frame once control returns.
        if (!task->running) ended.push_back(task);
    }
    // Frames are destroyed after the scan: a frame's locals may start steps.
    for (const auto& task : ended) task->root.Reset();
    Collect();
}

void Scheduler::StopAll() {
    std::vector<std::shared_ptr<StepTask>> ended;
    for (std::size_t i = 0; i < m_Tasks.size(); ++i) {
        const auto& task = m_Tasks[i];
        if (task->stopped || task->finished) continue;
        task->stopped = true;
        if (!task->running) ended.push_back(task);
    }
    for (const auto& task : ended) task->root.Reset();
    Collect();
}

void Scheduler::Resume(const std::shared_ptr<StepTask>& task) {
    if (task->stopped || task->finished || task->running || !task->current) return;
    // The old wait is cleared first, so whatever stands here afterwards was recorded by this run.
    task->wait = StepTask::Wait::None;
    task->until = nullptr;
    task->running = true;
    task->current.resume();
    task->running = false;
    if (task->finished || task->stopped) task->root.Reset();
}

void Scheduler::ResumeSteps() {
    const std::vector<std::shared_ptr<StepTask>> snapshot = m_Tasks;
    for (const auto& task : snapshot) {
        if (task->stopped || task->finished || task->running) continue;
        bool due = false;
        switch (task->wait) {
            case StepTask::Wait::Seconds:
                // The frame test makes even a zero-second wait last until a later frame. With
                // resumeAt 1.0 and Now() 0.999995, the epsilon gives 1.000005 and the wait is
                // over.
                due = Frame() > task->waitFrame && Now() + kTimeEpsilon >= task->resumeAt;
                break;
            case StepTask::Wait::NextFrame:
                due = Frame() > task->waitFrame;
                break;
            case StepTask::Wait::Until:
                // There is no frame test here, so a wait begun earlier in this frame can already
                // end in this phase.
                due = !task->until || task->until();
                break;
            case StepTask::Wait::EndOfFrame:
            case StepTask::Wait::None:
                break;
        }
        // The predicate may have stopped this very task.
        if (due && !task->stopped) Resume(task);
    }
    Collect();
}

void Scheduler::ResumeEndOfFrame() {
    const std::vector<std::shared_ptr<StepTask>> snapshot = m_Tasks;
    for (const auto& task : snapshot) {
        // Each record is visited once, so a step that awaits EndOfFrame again stays parked until
        // the next call.
        if (task->wait == StepTask::Wait::EndOfFrame) Resume(task);
    }
    Collect();
}

void Scheduler::Collect() {
    std::erase_if(m_Tasks, [](const std::shared_ptr<StepTask>& task) { return Removable(*task); });
}

// Tasks stopped while running may still be listed, so the list's size would count too many.
std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        m_Tasks.begin(), m_Tasks.end(), [](const auto& task) { return !task->stopped && !task->finished; }));
}

std::size_t Scheduler::CountFor(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(m_Tasks.begin(), m_Tasks.end(), [owner](const auto& task) {
        return task->owner == owner && !task->stopped && !task->finished;
    }));
}

}  // namespace engine
