#pragma once
// Ending the application. The loop finishes the current frame, then stops.

namespace engine {

class AppControl {
  public:
    virtual ~AppControl() = default;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace engine
