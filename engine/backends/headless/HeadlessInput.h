#pragma once
// Input fed by tests and scripts. Queued touches and keys take effect at the
// start of the next frame; a touch that began is Stationary in later frames
// until it moves or ends, and an ended touch is gone the frame after.

#include <array>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace engine {

class UiInput;

class HeadlessInput final : public Input {
  public:
    explicit HeadlessInput(Vec2 screenSize = {640.0f, 960.0f}, bool handheld = false)
        : m_ScreenSize(screenSize), m_Handheld(handheld) {}

    // Scripting (screen pixels, origin top-left).
    void TouchDown(int id, Vec2 position);
    void TouchMove(int id, Vec2 position);
    void TouchUp(int id);
    // A whole tap: down in the next frame, up in the one after.
    void Tap(Vec2 position, int id = 0);
    void PressKey(Key key);    // down (and held) from the next frame
    void ReleaseKey(Key key);  // up from the next frame
    void Type(std::string text);
    void SetScreenSize(Vec2 size) { m_ScreenSize = size; }
    void SetHandheld(bool handheld) { m_Handheld = handheld; }
    // The widget dispatcher these touches go to (HeadlessUiBridge); null for none.
    UiInput* Dispatcher() const { return m_Dispatcher; }
    void SetDispatcher(UiInput* dispatcher) { m_Dispatcher = dispatcher; }

    void BeginFrame() override;
    void EndFrame() override;
    std::vector<Touch> Touches() const override { return m_Touches; }
    bool KeyDown(Key key) const override;
    bool KeyHeld(Key key) const override;
    std::string TypedText() const override { return m_Typed; }
    Vec2 ScreenSize() const override { return m_ScreenSize; }
    bool IsHandheld() const override { return m_Handheld; }
    bool InjectTouch(int id, TouchPhase phase, Vec2 position) override;
    bool InjectKey(Key key, bool down) override;

  private:
    enum class EventKind { Down, Move, Up, KeyPress, KeyRelease, Text, FrameBreak };
    struct Event {
        EventKind kind;
        int id = 0;
        Vec2 position;
        Key key = Key::Count;
        std::string text;
    };
    static Event MakeEvent(EventKind kind, int id = 0, Vec2 position = {}, Key key = Key::Count,
                           std::string text = {});
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    std::vector<Event> m_Pending;
    std::vector<Touch> m_Touches;
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_Held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_Down{};
    std::string m_Typed;
    Vec2 m_ScreenSize;
    bool m_Handheld;
    UiInput* m_Dispatcher = nullptr;
};

}  // namespace engine
