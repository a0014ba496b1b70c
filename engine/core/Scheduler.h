#pragma once
// Runs steps and delayed calls on the frame loop. Every phase resumes from a
// copy of the list, so a step may start or stop other steps (its own owner's
// included) while it runs; a stopped step is destroyed as soon as it is not
// running, and never resumed again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Step.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : m_Time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `step` at once up to its first wait; `owner` may be null.
    void Start(Step step, Component* owner, bool isInvoke = false);
    // Calls `action` after `seconds` of game time (in the step phase, never
    // in the current frame).
    void Invoke(float seconds, std::function<void()> action, Component* owner);

    // Ends the owner's steps and/or delayed calls without resuming them.
    void StopOwner(const Component* owner, bool steps = true, bool invokes = true);
    void StopAll();

    // Frame phases.
    void ResumeSteps();
    void ResumeEndOfFrame();

    std::size_t Count() const;
    std::size_t CountFor(const Component* owner) const;

    double Now() const { return m_Time.time; }
    std::int64_t Frame() const { return m_Time.frameCount; }

  private:
    void Resume(const std::shared_ptr<StepTask>& task);
    static bool Removable(const StepTask& task) { return !task.running && (task.finished || task.stopped); }
    void Collect();

    const Time& m_Time;
    std::vector<std::shared_ptr<StepTask>> m_Tasks;
};

}  // namespace engine
