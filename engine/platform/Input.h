#pragma once
// Touches, keys and the screen. The mouse counts as touch id 0 on a desktop.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin top-left, y down
    TouchPhase phase = TouchPhase::Began;
};

// Ctrl stands for either control key; Z and Y serve undo and redo.
enum class Key { W, A, S, D, Up, Down, Left, Right, Enter, Escape, Backspace, Space, Tab, Z, Y, Ctrl, Count };

class Input {
  public:
    virtual ~Input() = default;
    // Called at the start of every frame (the backend gathers its events here).
    virtual void BeginFrame() {}
    // Called at the end of every frame: per-frame flags are cleared.
    virtual void EndFrame() {}

    // The touches of this frame: new, moving, held or just lifted.
    virtual std::vector<Touch> Touches() const = 0;
    // Pressed in this frame.
    virtual bool KeyDown(Key key) const = 0;
    // Held down now.
    virtual bool KeyHeld(Key key) const = 0;
    // Text typed in this frame (UTF-8), for text inputs.
    virtual std::string TypedText() const = 0;

    // The screen (window) size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // A phone or tablet rather than a desktop with a keyboard.
    virtual bool IsHandheld() const = 0;

    // Automation: a finger or a key as the player gives it, taking effect
    // from the next frame as a real event would (positions in the pixels
    // Touches() reports). False where the backend takes none.
    virtual bool InjectTouch(int /*id*/, TouchPhase /*phase*/, Vec2 /*position*/) { return false; }
    virtual bool InjectKey(Key /*key*/, bool /*down*/) { return false; }
};

}  // namespace engine
