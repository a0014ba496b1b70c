#pragma once
// engine::Input from SDL events: the left mouse button is touch 0, W/A/S/D
// and a few other keys are tracked, typed text (IME composition included)
// is collected. Touch positions are pixels of the letterboxed viewport, so
// the design maps onto ScreenSize() exactly. A press and a release within
// one frame are spread over two frames, so every click is seen.
// The frame's pointer events are also kept in order, in design space, for
// the interface dispatcher (SdlUiBridge). A visible overlay that captures
// input takes the touches instead of the game.

#include <SDL_events.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/platform/Input.h"

struct SDL_Renderer;

namespace engine {

class AppControl;
class SdlInputOverlay;

struct PointerEvent {
    enum class Kind { Down, Move, Up, Wheel };
    Kind kind = Kind::Down;
    int id = 0;
    Vec2 design;       // design space (centre origin, y up)
    float amount = 0;  // Wheel: positive away from the player
};

class SdlInput final : public Input {
  public:
    // `renderer` gives the output size; `quit` (may be null) hears the window close.
    SdlInput(SDL_Renderer* renderer, AppControl* quit);

    void BeginFrame() override;
    void EndFrame() override;
    std::vector<Touch> Touches() const override { return m_Touches; }
    bool KeyDown(Key key) const override { return m_Down[Index(key)]; }
    bool KeyHeld(Key key) const override { return m_Held[Index(key)]; }
    std::string TypedText() const override { return m_Typed; }
    Vec2 ScreenSize() const override;
    bool IsHandheld() const override { return false; }
    // As SDL mouse and key events (the mouse is touch 0 only).
    bool InjectTouch(int id, TouchPhase phase, Vec2 position) override;
    bool InjectKey(Key key, bool down) override;

    // The text being composed by an input method, not yet typed.
    const std::string& Composition() const { return m_Composition; }
    // Backspace presses of this frame, key repeats included (for text inputs).
    int Backspaces() const { return m_Backspaces; }
    const std::vector<PointerEvent>& PointerEvents() const { return m_Pointer; }
    Vec2 ToDesign(Vec2 viewportPixels) const;

    void SetOverlay(SdlInputOverlay* overlay) { m_Overlay = overlay; }
    // Runs at the end of BeginFrame, once the frame's events are in.
    void SetAfterPoll(std::function<void()> action) { m_AfterPoll = std::move(action); }
    // Queues one event as if SDL had delivered it; it counts from the next BeginFrame (tests).
    void Inject(const SDL_Event& event);

  private:
    struct MouseEvent {
        PointerEvent::Kind kind;
        Vec2 window;  // window pixels
        float amount = 0;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    void Handle(const SDL_Event& event);
    void ApplyMouse();
    Vec2 ToViewport(Vec2 window) const;

    SDL_Renderer* m_Renderer;
    AppControl* m_Quit;
    SdlInputOverlay* m_Overlay = nullptr;
    std::function<void()> m_AfterPoll;
    std::deque<MouseEvent> m_Mouse;
    std::vector<SDL_Event> m_Injected;
    std::vector<Touch> m_Touches;
    std::vector<PointerEvent> m_Pointer;
    bool m_Pressed = false;
    Vec2 m_Last;
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_Held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_Down{};
    std::string m_Typed;
    std::string m_Composition;
    int m_Backspaces = 0;
};

// An overlay that takes the pointer while it is shown.
class SdlInputOverlay {
  public:
    virtual ~SdlInputOverlay() = default;
    virtual bool CapturesInput() const = 0;
    virtual void OnPointer(const PointerEvent& event) = 0;
};

}  // namespace engine
