/*
 * Feeds SDL events and automation touches into engine::SdlInput and checks what a frame then
 * reports. Input is injected first and shows up after Frame, which closes the old frame and begins
 * the next. The 800 x 480 window gives a 320 x 480 viewport at half scale, so window, viewport and
 * design coordinates differ and a mix-up between them shows.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "SdlFixture.h"
#include "engine/backends/sdl/SdlAppControl.h"
#include "engine/backends/sdl/SdlInput.h"

namespace {

using ::testing::IsEmpty;

using engine::Key;
using engine::PointerEvent;
using engine::TouchPhase;

// Motion and button data are separate members of the SDL_Event union, so the coordinates must go
// into the one that fits the type. They are window pixels, not viewport pixels.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The input is given the session's renderer handle and a pointer to quit; declared last, it is
// destroyed first, while both still exist.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session = engine::SdlSession::Open({"test", 800, 480, true, false});
        ASSERT_NE(session, nullptr);
        input = std::make_unique<engine::SdlInput>(session->RendererHandle(), &quit);
    }
    void Frame() {
        input->EndFrame();
        input->BeginFrame();
    }
    std::unique_ptr<engine::SdlSession> session;
    engine::SdlAppControl quit;
    std::unique_ptr<engine::SdlInput> input;
};

TEST_F(SdlInputTest, AClickWithinOneFrameIsSpreadOverTwo) {
    // The 800 x 480 window shows the design at half size, 240 pixels from the left.
    EXPECT_EQ(input->ScreenSize().x, 320.0f);
    // Window x 400 less the 240 margin is viewport x 160; twice that less 320 is design x 0. In y,
    // 480 - 2 * 240 is 0.
    input->Inject(Mouse(SDL_MOUSEBUTTONDOWN, 400, 240));
    input->Inject(Mouse(SDL_MOUSEBUTTONUP, 400, 240));
    Frame();
    ASSERT_EQ(input->Touches().size(), 1u);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->Touches()[0].position.x, 160.0f);  // viewport pixels
    ASSERT_EQ(input->PointerEvents().size(), 1u);
    EXPECT_EQ(input->PointerEvents()[0].design.x, 0.0f);
    EXPECT_EQ(input->PointerEvents()[0].design.y, 0.0f);
    // Nothing new is injected here: the release was held back from the frame before, so code that
    // polls once a frame sees both phases.
    Frame();
    ASSERT_EQ(input->Touches().size(), 1u);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input->PointerEvents()[0].kind, PointerEvent::Kind::Up);
    Frame();
    EXPECT_THAT(input->Touches(), IsEmpty());
}

TEST_F(SdlInputTest, DragsMoveAndHoldsStayStationary) {
    input->Inject(Mouse(SDL_MOUSEMOTION, 300, 100));  // hovering is no touch
    Frame();
    EXPECT_THAT(input->Touches(), IsEmpty());
    EXPECT_THAT(input->PointerEvents(), IsEmpty());
    input->Inject(Mouse(SDL_MOUSEBUTTONDOWN, 300, 100));
    Frame();
    input->Inject(Mouse(SDL_MOUSEMOTION, 320, 90));
    Frame();
    ASSERT_EQ(input->Touches().size(), 1u);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Moved);
    // This comes to -160 across and, on the next line, 300 up from the centre.
    EXPECT_EQ(input->PointerEvents()[0].design.x, (320.0f - 240.0f) * 2.0f - 320.0f);
    EXPECT_EQ(input->PointerEvents()[0].design.y, 480.0f - 90.0f * 2.0f);
    // The button is still down and the mouse did not move, so the touch is kept and not dropped.
    Frame();
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Stationary);
    input->Inject(Mouse(SDL_MOUSEBUTTONUP, 320, 90));
    input->Inject(Mouse(SDL_MOUSEBUTTONUP, 320, 90));  // a stray second release is dropped
    Frame();
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_THAT(input->Touches(), IsEmpty());
}

TEST_F(SdlInputTest, KeysTextWheelAndClose) {
    input->Inject(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    input->Inject(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    // A key repeat counts as another backspace, hence the 2 below.
    input->Inject(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // One Korean syllable in three UTF-8 bytes; with its terminator it takes 4 bytes of SDL's
    // fixed text field.
    std::strcpy(text.text.text, "\xED\x95\x9C");
    input->Inject(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    input->Inject(wheel);
    Frame();
    EXPECT_TRUE(input->KeyDown(Key::W));
    EXPECT_TRUE(input->KeyHeld(Key::W));
    EXPECT_FALSE(input->KeyHeld(Key::A));
    EXPECT_EQ(input->Backspaces(), 2);
    EXPECT_EQ(input->TypedText(), "\xED\x95\x9C");
    ASSERT_EQ(input->PointerEvents().size(), 1u);
    EXPECT_EQ(input->PointerEvents()[0].kind, PointerEvent::Kind::Wheel);
    EXPECT_EQ(input->PointerEvents()[0].amount, 1.0f);
    // KeyDown and typed text last one frame, while KeyHeld lasts until the key-up event.
    Frame();
    EXPECT_FALSE(input->KeyDown(Key::W));
    EXPECT_TRUE(input->KeyHeld(Key::W));
    EXPECT_THAT(input->TypedText(), IsEmpty());
    input->Inject(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    SDL_Event close{};
    close.type = SDL_QUIT;
    // SDL_QUIT reaches quit through the pointer given to SdlInput in SetUp.
    input->Inject(close);
    Frame();
    EXPECT_FALSE(input->KeyHeld(Key::W));
    EXPECT_TRUE(quit.QuitRequested());
}

// Automation's finger and keys go in as SDL events: viewport pixels out as
// they went in, past the letterbox, and keys held until let go.
TEST_F(SdlInputTest, InjectedTouchesAndKeysTakeTheMousePath) {
    // Viewport (160, 240) is the middle of 320 x 480, the point the mouse test reached with window
    // x 400, so the 240 margin has to cancel out between injecting and reading.
    ASSERT_TRUE(input->InjectTouch(0, TouchPhase::Began, {160, 240}));  // the design's centre
    EXPECT_FALSE(input->InjectTouch(1, TouchPhase::Began, {0, 0})) << "the mouse is touch 0 only";
    Frame();
    ASSERT_EQ(input->Touches().size(), 1u);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->Touches()[0].position.x, 160.0f);
    EXPECT_EQ(input->Touches()[0].position.y, 240.0f);
    ASSERT_EQ(input->PointerEvents().size(), 1u);
    EXPECT_EQ(input->PointerEvents()[0].design.x, 0.0f);
    EXPECT_EQ(input->PointerEvents()[0].design.y, 0.0f);
    input->InjectTouch(0, TouchPhase::Moved, {200, 240});
    Frame();
    ASSERT_EQ(input->Touches().size(), 1u);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input->Touches()[0].position.x, 200.0f);
    input->InjectTouch(0, TouchPhase::Ended, {200, 240});
    ASSERT_TRUE(input->InjectKey(Key::W, true));
    Frame();
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input->KeyDown(Key::W));
    Frame();
    EXPECT_TRUE(input->KeyHeld(Key::W));
    input->InjectKey(Key::W, false);
    Frame();
    EXPECT_FALSE(input->KeyHeld(Key::W));
}

}  // namespace
