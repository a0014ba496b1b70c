#pragma once
// The headless counterpart of the desktop's bridge: every frame, the
// headless input's touches, typed text, Backspace and Enter go to the
// interface of the app's scene through the widget dispatcher, so that what
// a test or script touches meets the same hit test as a finger.

namespace engine {

class App;
class UiInput;

class HeadlessUiBridge {
  public:
    // Hooks a dispatcher into the app's input phase when its input is
    // headless, once per app; the hook owns it. Null for other inputs.
    static UiInput* Attach(App& app);
};

}  // namespace engine
