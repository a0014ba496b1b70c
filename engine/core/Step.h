#pragma once
// Sequential work as C++20 coroutines. A function returning `Step` may
// `co_await` WaitForSeconds, NextFrame, EndOfFrame, WaitUntil or another Step.
//
// A Step starts lazily: nothing runs until it is handed to the scheduler
// (Component::StartStep). The scheduler then runs it at once, synchronously,
// up to its first wait, and resumes it in the frame phases afterwards:
//   - WaitForSeconds(s): in the step phase (after Update) of the first later
//     frame whose game time is at least s past the time of the frame in which
//     the wait began. At 30 frames per second a 0.1 s wait begun in frame k
//     resumes in frame k + 3. Never in the frame it began.
//   - NextFrame(): in the step phase of the next frame.
//   - EndOfFrame(): after drawing, in the same frame (the next frame when the
//     wait itself begins after drawing).
//   - WaitUntil(pred): does not wait at all if pred() already holds; else pred
//     is checked in every step phase and the step resumes in the first that
//     finds it true.
//   - co_await otherStep: runs the other step at once with the same owner;
//     the awaiting step resumes the moment the other one finishes.
// A step is destroyed without resuming when its owner is destroyed or stops
// its steps.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Scheduler;
struct StepTask;

class Step {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // The scheduled work this frame belongs to; shared by nested steps.
        StepTask* task = nullptr;
        // The step awaiting this one, resumed when this one finishes.
        std::coroutine_handle<> continuation;

        Step get_return_object() noexcept { return Step(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    Step() = default;
    Step(Step&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Step& operator=(Step&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    bool Done() const { return !m_Handle || m_Handle.done(); }
    // Destroys the coroutine frame (and any step it is awaiting).
    void Reset() {
        if (m_Handle) std::exchange(m_Handle, {}).destroy();
    }
    Handle GetHandle() const { return m_Handle; }

    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() const noexcept {}
    };
    // The temporary Step keeps owning the inner frame while it is awaited, so
    // destroying the outer step destroys the inner one too.
    Awaiter operator co_await() && noexcept { return Awaiter{m_Handle}; }

  private:
    explicit Step(Handle handle) : m_Handle(handle) {}
    Handle m_Handle;
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Step::Handle handle) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Step::Handle handle) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Step::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    bool await_suspend(Step::Handle handle);
    void await_resume() const noexcept {}
};

// One scheduled top-level step and what it currently waits for.
struct StepTask {
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Until };

    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    bool isInvoke = false;
    Step root;
    std::coroutine_handle<> current;  // the innermost suspended frame
    Wait wait = Wait::None;
    double resumeAt = 0.0;
    std::int64_t waitFrame = 0;  // frame in which the wait began
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

}  // namespace engine
