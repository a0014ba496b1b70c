/*
 * Turns SDL events into per-frame key, text and pointer state. BeginFrame drains the injected
 * events and then SDL's queue through Handle, which updates keys and text at once but only queues
 * mouse events. ApplyMouse then takes as much of that queue as fits into one frame and makes
 * touches and ordered pointer events of it, or hands it to the overlay. EndFrame clears what lasts
 * a single frame, so it must run after the frame's input has been read.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/platform/AppControl.h"

namespace engine {
namespace {

// Both Enter keys share one Key, as do both Ctrl keys. On false, `key` is left unset, so callers
// must not read it.
bool MapKey(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_Z:
            key = Key::Z;
            return true;
        case SDL_SCANCODE_Y:
            key = Key::Y;
            return true;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            key = Key::Ctrl;
            return true;
        default:
            return false;
    }
}

// Inverts MapKey by trying scancodes in ascending order, so the two cannot disagree. The lowest
// match wins: Key::Enter gives SDL_SCANCODE_RETURN, not the keypad one.
SDL_Scancode ScancodeOf(Key key) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        Key mapped;
        if (MapKey(static_cast<SDL_Scancode>(code), mapped) && mapped == key)
            return static_cast<SDL_Scancode>(code);
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

SdlInput::SdlInput(SDL_Renderer* renderer, AppControl* quit) : m_Renderer(renderer), m_Quit(quit) {}

Vec2 SdlInput::ScreenSize() const {
    int width = 0;
    int height = 0;
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const Viewport view = FitDesign(width, height, true);
    return {static_cast<float>(view.width), static_cast<float>(view.height)};
}

// Takes off the letterbox offset: with the viewport at x = 100, window x 130 becomes 30. Points on
// the bars are not clamped, so they come out negative or beyond ScreenSize().
Vec2 SdlInput::ToViewport(Vec2 window) const {
    int width = 0;
    int height = 0;
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const Viewport view = FitDesign(width, height, true);
    return {window.x - static_cast<float>(view.x), window.y - static_cast<float>(view.y)};
}

// Divides by the viewport's scale, then moves the origin to the centre and flips y: viewport pixel
// (0, 0) becomes (-kDesignWidth / 2, kDesignHeight / 2). An empty viewport uses a scale of 1,
// which avoids dividing by zero.
Vec2 SdlInput::ToDesign(Vec2 viewportPixels) const {
    const Vec2 size = ScreenSize();
    const float scale = size.x > 0.0f ? size.x / kDesignWidth : 1.0f;
    return {viewportPixels.x / scale - kDesignWidth * 0.5f, kDesignHeight * 0.5f - viewportPixels.y / scale};
}

void SdlInput::Inject(const SDL_Event& event) {
    m_Injected.push_back(event);
}

// Takes viewport pixels, as Touches() reports them, and adds the offset that ToViewport later
// subtracts. With view.x = 100, an x of 10.6 rounds to 11 and is queued as 111, which comes back
// as 11. Phases other than Began and Ended become mouse motion.
bool SdlInput::InjectTouch(int id, TouchPhase phase, Vec2 position) {
    if (id != 0) return false;
    int width = 0;
    int height = 0;
    if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const Viewport view = FitDesign(width, height, true);
    const int x = static_cast<int>(std::lround(position.x)) + view.x;
    const int y = static_cast<int>(std::lround(position.y)) + view.y;
    SDL_Event event{};
    if (phase == TouchPhase::Began || phase == TouchPhase::Ended) {
        event.type = phase == TouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    } else {
        event.type = SDL_MOUSEMOTION;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    }
    Inject(event);
    return true;
}

bool SdlInput::InjectKey(Key key, bool down) {
    const SDL_Scancode code = ScancodeOf(key);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    Inject(event);
    return true;
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (m_Quit) m_Quit->Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_Mouse.push_back({PointerEvent::Kind::Down,
                                   {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_Mouse.push_back({PointerEvent::Kind::Up,
                                   {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            }
            break;
        case SDL_MOUSEMOTION:
            m_Mouse.push_back({PointerEvent::Kind::Move,
                               {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            const float amount = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so negating it keeps positive as away
            // from the player.
            m_Mouse.push_back({PointerEvent::Kind::Wheel,
                               {static_cast<float>(x), static_cast<float>(y)},
                               event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount});
            break;
        }
        case SDL_KEYDOWN: {
            Key key;
            // Counted before the repeat check, so holding Backspace keeps counting, whereas
            // KeyDown reports only the first press.
            if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) ++m_Backspaces;
            if (!event.key.repeat && MapKey(event.key.keysym.scancode, key)) {
                m_Down[Index(key)] = true;
                m_Held[Index(key)] = true;
            }
            break;
        }
        case SDL_KEYUP: {
            Key key;
            if (MapKey(event.key.keysym.scancode, key)) m_Held[Index(key)] = false;
            break;
        }
        case SDL_TEXTINPUT:
            m_Typed += event.text.text;
            m_Composition.clear();
            break;
        case SDL_TEXTEDITING:
            m_Composition = event.edit.text;
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while the window was away would otherwise stay held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_Held.fill(false);
            break;
        default:
            break;
    }
}

void SdlInput::BeginFrame() {
    // Injected events go through the same Handle as real ones, ahead of them. The mouse queue is
    // applied once both are in, and m_AfterPoll comes last so that it sees the finished frame.
    for (const SDL_Event& injected : m_Injected) Handle(injected);
    m_Injected.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    ApplyMouse();
    if (m_AfterPoll) m_AfterPoll();
}

// Press and release in one frame: this pass takes Down, reports Began and stops at Up, which stays
// at the front of the queue; the next frame takes it and reports Ended. Stopping also holds back
// the moves and wheel turns behind it, so their order is kept.
void SdlInput::ApplyMouse() {
    m_Touches.clear();
    m_Pointer.clear();
    // Read once, so the whole batch goes to one receiver even if the overlay's state changes in
    // OnPointer.
    const bool toOverlay = m_Overlay && m_Overlay->CapturesInput();
    bool began = false;
    bool moved = false;
    bool ended = false;
    while (!m_Mouse.empty()) {
        const MouseEvent mouse = m_Mouse.front();
        // Touch 0 has one phase a frame: what does not fit waits for the next one.
        if (mouse.kind == PointerEvent::Kind::Down && (began || ended || m_Pressed)) {
            if (m_Pressed && !began && !ended) {
                m_Mouse.pop_front();  // a second press without a release: ignore it
                continue;
            }
            break;
        }
        if (mouse.kind == PointerEvent::Kind::Up && (began || !m_Pressed)) {
            if (!m_Pressed && !began) {
                m_Mouse.pop_front();  // released outside a press (e.g. pressed before focus)
                continue;
            }
            break;
        }
        m_Mouse.pop_front();
        const Vec2 viewport = ToViewport(mouse.window);
        const PointerEvent pointer{mouse.kind, 0, ToDesign(viewport), mouse.amount};
        switch (mouse.kind) {
            case PointerEvent::Kind::Down:
                m_Pressed = true;
                began = true;
                break;
            case PointerEvent::Kind::Up:
                m_Pressed = false;
                ended = true;
                break;
            case PointerEvent::Kind::Move:
                if (!m_Pressed) continue;  // hovering is not a touch
                moved = true;
                break;
            case PointerEvent::Kind::Wheel:
                break;
        }
        if (mouse.kind != PointerEvent::Kind::Wheel) m_Last = viewport;
        if (toOverlay) {
            m_Overlay->OnPointer(pointer);
        } else {
            m_Pointer.push_back(pointer);
        }
    }
    // m_Pressed is kept up to date under the overlay too, but the game gets no touch.
    if (toOverlay) return;
    // At most one touch comes out. Began wins over movement in the same frame: a press at x = 10
    // dragged to 14 reports Began at 14, as m_Last has already moved.
    if (began) {
        m_Touches.push_back({0, m_Last, TouchPhase::Began});
    } else if (ended) {
        m_Touches.push_back({0, m_Last, TouchPhase::Ended});
    } else if (m_Pressed) {
        m_Touches.push_back({0, m_Last, moved ? TouchPhase::Moved : TouchPhase::Stationary});
    }
}

// Held keys, an unfinished composition and waiting mouse events carry over into the next frame.
void SdlInput::EndFrame() {
    m_Down.fill(false);
    m_Typed.clear();
    m_Backspaces = 0;
}

}  // namespace engine
