/*
 * Links coroutine suspension to the scheduler: each wait records in the shared StepTask what it
 * waits for and which frame to resume. Awaiting another step passes control straight into it and
 * back when it ends, all under one task, and only the end of the outermost step marks that task
 * finished.
 */
#include "engine/core/Step.h"

#include <exception>

#include "base/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

// Records what the task waits for; false (do not suspend) for a step that no
// scheduler drives, so it cannot hang forever.
bool Park(Step::Handle handle, StepTask::Wait wait, const char* what) {
    StepTask* task = handle.promise().task;
    if (task == nullptr || task->scheduler == nullptr) {
        base::LogWarning(what, " in a step no scheduler runs; continuing at once");
        return false;
    }
    // With nested steps this is the inner frame, so the scheduler resumes that one and not the
    // root.
    task->current = handle;
    task->wait = wait;
    task->waitFrame = task->scheduler->Frame();
    return true;
}

}  // namespace

std::coroutine_handle<> Step::FinalAwaiter::await_suspend(Handle handle) noexcept {
    promise_type& promise = handle.promise();
    if (promise.continuation) return promise.continuation;
    if (promise.task != nullptr) promise.task->finished = true;
    // Hands control back to Scheduler::Resume, which then destroys the frame.
    return std::noop_coroutine();
}

void Step::promise_type::unhandled_exception() const noexcept {
    // Exceptions never cross the frame loop: the step ends here.
    try {
        // Rethrowing works because the coroutine calls this from inside its catch handler.
        // Afterwards it goes on to final_suspend, so an awaiting step continues as after a normal
        // end.
        throw;
    } catch (const std::exception& error) {
        base::LogError("a step ended with an exception: ", error.what());
    } catch (...) {
        base::LogError("a step ended with an unknown exception");
    }
}

std::coroutine_handle<> Step::Awaiter::await_suspend(Handle outer) noexcept {
    StepTask* task = outer.promise().task;
    inner.promise().task = task;
    inner.promise().continuation = outer;
    if (task != nullptr) task->current = inner;
    // Returning the handle starts the inner step in place of the outer one, without nesting
    // another resume call.
    return inner;
}

bool WaitForSeconds::await_suspend(Step::Handle handle) const {
    if (!Park(handle, StepTask::Wait::Seconds, "WaitForSeconds")) return false;
    StepTask* task = handle.promise().task;
    task->resumeAt = task->scheduler->Now() + static_cast<double>(seconds);
    return true;
}

bool NextFrame::await_suspend(Step::Handle handle) const {
    return Park(handle, StepTask::Wait::NextFrame, "NextFrame");
}

bool EndOfFrame::await_suspend(Step::Handle handle) const {
    return Park(handle, StepTask::Wait::EndOfFrame, "EndOfFrame");
}

bool WaitUntil::await_suspend(Step::Handle handle) {
    if (!Park(handle, StepTask::Wait::Until, "WaitUntil")) return false;
    // ResumeSteps polls this copy, and Resume drops it before the step continues.
    handle.promise().task->until = predicate;
    return true;
}

}  // namespace engine
