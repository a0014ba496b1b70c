/*
 * Turns scripted touches, keys and text into the state that a frame reads. Calls only append
 * events to m_Pending. BeginFrame applies them in order to the touches, key flags and typed text,
 * and EndFrame clears what lasts a single frame. The two must therefore run as a pair around the
 * code that reads the input, or presses and text would carry over into later frames.
 */
#include "engine/backends/headless/HeadlessInput.h"

#include <algorithm>

namespace engine {

HeadlessInput::Event HeadlessInput::MakeEvent(EventKind kind, int id, Vec2 position, Key key,
                                              std::string text) {
    Event event;
    event.kind = kind;
    event.id = id;
    event.position = position;
    event.key = key;
    event.text = std::move(text);
    return event;
}

void HeadlessInput::TouchDown(int id, Vec2 position) {
    m_Pending.push_back(MakeEvent(EventKind::Down, id, position));
}
void HeadlessInput::TouchMove(int id, Vec2 position) {
    m_Pending.push_back(MakeEvent(EventKind::Move, id, position));
}
void HeadlessInput::TouchUp(int id) {
    m_Pending.push_back(MakeEvent(EventKind::Up, id));
}

void HeadlessInput::Tap(Vec2 position, int id) {
    TouchDown(id, position);
    // Without the break, both events would be applied in one BeginFrame, and the touch would show
    // up only as Ended, never as Began.
    m_Pending.push_back(MakeEvent(EventKind::FrameBreak));
    TouchUp(id);
}

void HeadlessInput::PressKey(Key key) {
    m_Pending.push_back(MakeEvent(EventKind::KeyPress, 0, {}, key));
}
void HeadlessInput::ReleaseKey(Key key) {
    m_Pending.push_back(MakeEvent(EventKind::KeyRelease, 0, {}, key));
}
void HeadlessInput::Type(std::string text) {
    m_Pending.push_back(MakeEvent(EventKind::Text, 0, {}, Key::Count, std::move(text)));
}

// Maps a phase onto the same queue the scripting calls use, so injected touches also wait for the
// next BeginFrame. The result is true for every phase.
bool HeadlessInput::InjectTouch(int id, TouchPhase phase, Vec2 position) {
    switch (phase) {
        case TouchPhase::Began:
            TouchDown(id, position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            TouchMove(id, position);
            break;
        case TouchPhase::Ended:
            // TouchUp carries no position, so a move is queued first to make the touch end where
            // the caller says.
            TouchMove(id, position);
            TouchUp(id);
            break;
    }
    return true;
}

bool HeadlessInput::InjectKey(Key key, bool down) {
    if (down) {
        PressKey(key);
    } else {
        ReleaseKey(key);
    }
    return true;
}

// Applies queued events up to the first FrameBreak, or all of them if there is none. After a Tap
// the queue holds Down, FrameBreak, Up: this frame uses the first two, and Up is left for the
// next.
void HeadlessInput::BeginFrame() {
    std::size_t used = 0;
    for (; used < m_Pending.size(); ++used) {
        Event& event = m_Pending[used];
        if (event.kind == EventKind::FrameBreak) {
            // The break itself is counted as used. Otherwise it would stay at the front of the
            // queue and stop every later frame at once.
            ++used;  // the rest waits for the next frame
            break;
        }
        auto touch = std::find_if(m_Touches.begin(), m_Touches.end(),
                                  [&](const Touch& t) { return t.id == event.id; });
        switch (event.kind) {
            case EventKind::Down:
                if (touch == m_Touches.end()) {
                    m_Touches.push_back({event.id, event.position, TouchPhase::Began});
                } else {
                    *touch = {event.id, event.position, TouchPhase::Began};
                }
                break;
            case EventKind::Move:
                // A move for an id that is not down is ignored.
                if (touch != m_Touches.end()) {
                    touch->position = event.position;
                    // A touch that goes down and moves within one frame stays Began, at its new
                    // position, so readers don't miss its start.
                    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                }
                break;
            case EventKind::Up:
                if (touch != m_Touches.end()) touch->phase = TouchPhase::Ended;
                break;
            case EventKind::KeyPress:
                if (event.key != Key::Count) {
                    // Only the change from up to down sets m_Down, so pressing a held key again is
                    // no new press. A press and release in one frame leaves m_Down true and m_Held
                    // false.
                    if (!m_Held[Index(event.key)]) m_Down[Index(event.key)] = true;
                    m_Held[Index(event.key)] = true;
                }
                break;
            case EventKind::KeyRelease:
                if (event.key != Key::Count) m_Held[Index(event.key)] = false;
                break;
            case EventKind::Text:
                m_Typed += event.text;
                break;
            case EventKind::FrameBreak:
                break;
        }
    }
    m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(used));
}

void HeadlessInput::EndFrame() {
    // Ended touches go first, because the loop below makes all that remain Stationary.
    std::erase_if(m_Touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& touch : m_Touches) touch.phase = TouchPhase::Stationary;
    // m_Held is left alone, as a key stays held until its release event.
    m_Down.fill(false);
    m_Typed.clear();
}

bool HeadlessInput::KeyDown(Key key) const {
    // Key::Count stands for no key, and its index would lie one past the end of the array.
    return key != Key::Count && m_Down[Index(key)];
}
bool HeadlessInput::KeyHeld(Key key) const {
    return key != Key::Count && m_Held[Index(key)];
}

}  // namespace engine
