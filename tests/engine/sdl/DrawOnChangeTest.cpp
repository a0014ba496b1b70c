// Frames are drawn only when the picture changes, and a frame that draws
// only the changed boxes shows exactly what a whole redraw shows.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace {

using stylist_test::AddSprite;
using ::testing::Eq;
using ::testing::Gt;
using ::testing::Lt;

// Sets up a scene with the cases that make partial drawing hard: a square under a see-through one,
// text whose width changes, a panel that clips its row, and bare ground. The tests draw, change
// something and draw again, then check the renderer's counters or compare the pixels with a whole
// redraw.
class DrawOnChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("assets/sprites/red.svg", stylist_test::SquareSvg("#ff0000"));
        folder.Write("assets/sprites/blue.svg", stylist_test::SquareSvg("#0000ff"));
        folder.Write("assets/sprites/green.svg", stylist_test::SquareSvg("#00ff00"));
        session = engine::SdlSession::Open({"test", 640, 960, true, false});
        ASSERT_NE(session, nullptr);
        renderer = std::make_unique<engine::SdlRenderer>(session->RendererHandle(),
                                                         engine::Resources(folder.Path()), /*present=*/true);
        // The tests count partial and whole frames apart, so they make sense only with partial
        // redraw on from the start.
        ASSERT_TRUE(renderer->PartialRedraw());

        // Half the design stays bare: what leaves it must show the ground colour again.
        AddSprite(scene.Root(), "Ground", "blue", {-100, 0}, {400, 900});
        red = &AddSprite(scene.Root(), "Red", "red", {-100, 200}, {120, 120});
        red->m_Depth = 1;
        glass = &AddSprite(scene.Root(), "Glass", "green", {-60, 160}, {160, 160});
        glass->m_Depth = 2;
        // At half alpha, a change below shows through, so the glass must be blended again over a
        // freshly drawn background; blending it over its old pixels would deepen its colour.
        glass->m_Color.a = 0.5f;
        label = &scene.Root().AddChild("Caption").AddComponent<engine::Label>();
        label->node().localPosition = {0, -100};
        label->m_Size = {300, 50};
        label->m_FontSize = 30;
        label->m_Depth = 3;
        label->SetText("Jewels 1,200");

        engine::Node& list = scene.Root().AddChild("List");
        list.localPosition = {150, -300};
        clip = &list.AddComponent<engine::Panel>();
        clip->m_Depth = 5;
        clip->m_Clipping = true;
        clip->m_ClipRect = {{0, 0}, {200, 100}};
        row = &AddSprite(list, "Row", "red", {40, 30}, {150, 80});
    }

    // The window's pixels as they stand.
    std::vector<std::uint8_t> Window() {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(session->RendererHandle(), &width, &height);
        // Four bytes a pixel; the cast comes first so that the product is worked out in size_t,
        // not int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(SDL_RenderReadPixels(session->RendererHandle(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       pixels.data(), width * 4),
                  0);
        return pixels;
    }

    // Pixels of the window that differ from a whole redraw of the same scene.
    int DifferFromWholeRedraw() {
        // Must be read before the redraw replaces it. The redraw also raises the frame counters
        // and leaves a whole frame in the window, so callers have to take their counts afresh
        // afterwards.
        const std::vector<std::uint8_t> drawn = Window();
        renderer->Invalidate();
        renderer->Draw(scene);
        const std::vector<std::uint8_t> whole = Window();
        // A size that changed in between gives -1, which fails a comparison with 0 just as
        // differing pixels do.
        if (drawn.size() != whole.size()) return -1;
        int differ = 0;
        for (std::size_t i = 0; i < drawn.size(); i += 4) {
            // Compares red, green and blue only; alpha does not show in the window.
            if (drawn[i] != whole[i] || drawn[i + 1] != whole[i + 1] || drawn[i + 2] != whole[i + 2])
                ++differ;
        }
        return differ;
    }

    stylist_test::TempFolder folder;
    // Members are destroyed in reverse order, so the renderer goes before the session whose SDL
    // handle it draws with; keep the session declared first.
    std::unique_ptr<engine::SdlSession> session;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Scene scene;
    // These point into the scene and are set in SetUp; they own nothing.
    engine::Sprite* red = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Label* label = nullptr;
    engine::Panel* clip = nullptr;
    engine::Sprite* row = nullptr;
};

TEST_F(DrawOnChangeTest, QuietFramesDrawNothingAndOneChangeDrawsOnlyItsArea) {
    renderer->Draw(scene);
    ASSERT_THAT(renderer->FramesDrawn(), Eq(1u));
    // Nothing changed since the first draw, so these five must leave the count at 1.
    for (int i = 0; i < 5; ++i) renderer->Draw(scene);
    EXPECT_THAT(renderer->FramesDrawn(), Eq(1u));

    red->node().localPosition.x += 4;
    renderer->Draw(scene);
    EXPECT_THAT(renderer->FramesDrawn(), Eq(2u));
    // Still the one from the first draw, so the second frame was a partial one.
    EXPECT_THAT(renderer->WholeFramesDrawn(), Eq(1u));
    // Moved by 4, the old and new squares together span 124 x 120, or 126 x 122 = 15,372 with the
    // margin, which lies between 14,400 and 16,900. Drawing both places as separate boxes would
    // come to at least 28,800 and fail.
    std::int64_t area = 0;
    for (const engine::PixelBox& box : renderer->LastDrawnBoxes()) area += box.Area();
    // The old and the new place of a 120 x 120 square, with a pixel of margin.
    EXPECT_THAT(area, Lt(130 * 130));
    EXPECT_THAT(area, Gt(120 * 120));

    renderer->Draw(scene);
    EXPECT_THAT(renderer->FramesDrawn(), Eq(2u));
}

TEST_F(DrawOnChangeTest, EveryKindOfChangeLooksLikeAWholeRedraw) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Filled in by "added" and used by "removed", so those two must keep their order. The changes
    // pile up on one scene, each starting from what the last one left.
    engine::Sprite* added = nullptr;
    const std::vector<Change> changes = {
        {"move",
         [&] {
             red->node().localPosition = red->node().localPosition + engine::Vec2{37, -11};
         }},
        {"sprite", [&] { red->m_SpriteName = "green"; }},
        {"alpha under a see-through sprite", [&] { red->m_Color.a = 0.3f; }},
        {"see-through sprite moves", [&] { glass->node().localPosition.y -= 25; }},
        {"hidden", [&] { glass->node().SetActive(false); }},
        {"shown", [&] { glass->node().SetActive(true); }},
        {"text", [&] { label->SetText("Jewels 99,999,999 and more"); }},
        {"shorter text", [&] { label->SetText("1"); }},
        {"scale",
         [&] {
             // Grows the square's sides from 120 to 180, so more must be drawn than its old box.
             red->node().localScale = {1.5f, 1.5f};
         }},
        {"order", [&] { red->m_Depth = 9; }},
        {"panel alpha", [&] { clip->SetAlpha(0.5f); }},
        {"scrolled under its clip", [&] { row->node().localPosition.y += 40; }},
        {"clip grows",
         [&] {
             clip->m_ClipRect = {{0, 0}, {300, 200}};
         }},
        {"flipped",
         [&] {
             // A negative scale mirrors the square, and the box worked out from it must still
             // cover it. It also undoes the 1.5 scale, so the rim left by the larger square has to
             // be painted over.
             red->node().localScale = {-1.0f, 1.0f};
         }},
        {"off the ground",
         [&] {
             // Moves onto the bare half, where no ground sprite lies beneath, while the place it
             // left must show the ground again.
             red->node().localPosition = {220, 200};
         }},
        {"added",
         [&] {
             // A new sprite has no earlier place, so its own box alone must trigger the draw.
             added = &AddSprite(scene.Root(), "New", "blue", {200, 300}, {60, 60});
         }},
        {"removed", [&] { added->node().SetActive(false); }},
    };
    renderer->Draw(scene);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Read afresh each time, as the comparison at the end of the previous round drew a frame
        // too. That whole frame also means each round starts from a correct picture, so a fault
        // shows up under the change that caused it.
        const std::uint64_t drawn = renderer->FramesDrawn();
        change.apply();
        renderer->Draw(scene);
        EXPECT_THAT(renderer->FramesDrawn(), Eq(drawn + 1));
        EXPECT_THAT(renderer->WholeFramesDrawn(), Lt(renderer->FramesDrawn()));
        EXPECT_THAT(DifferFromWholeRedraw(), Eq(0));
    }
}

TEST_F(DrawOnChangeTest, ExposeAndResizeDrawWhole) {
    renderer->Draw(scene);
    const std::uint64_t whole = renderer->WholeFramesDrawn();

    // An exposed window may have lost its pixels, so it has to be drawn whole though the scene is
    // the same. The event carries this window's id, as one from the window system would.
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    expose.window.windowID = SDL_GetWindowID(session->Window());
    SDL_PushEvent(&expose);
    renderer->Draw(scene);
    EXPECT_THAT(renderer->WholeFramesDrawn(), Eq(whole + 1));

    SDL_SetWindowSize(session->Window(), 1300, 1000);
    // Lets SDL take in the window's events, so that the new size has arrived before the next draw.
    SDL_PumpEvents();
    renderer->Draw(scene);
    EXPECT_THAT(renderer->WholeFramesDrawn(), Eq(whole + 2));
    // One whole frame is enough after a resize: this small move is drawn in part again, leaving
    // the count at whole + 2, and must land in the right place at the new size.
    red->node().localPosition.x -= 30;
    renderer->Draw(scene);
    EXPECT_THAT(renderer->WholeFramesDrawn(), Eq(whole + 2));
    EXPECT_THAT(DifferFromWholeRedraw(), Eq(0));
}

TEST_F(DrawOnChangeTest, WithoutPartialRedrawEveryChangedFrameIsWhole) {
    // Turning partial redraw off does not stop quiet frames from being skipped: of the three draws
    // below, the second finds no change, which leaves two frames, both whole.
    renderer->SetPartialRedraw(false);
    renderer->Draw(scene);
    renderer->Draw(scene);
    label->SetText("Jewels 1,300");
    renderer->Draw(scene);
    EXPECT_THAT(renderer->FramesDrawn(), Eq(2u));
    EXPECT_THAT(renderer->WholeFramesDrawn(), Eq(2u));

    // Back on, the first change still mends everything it touched.
    renderer->SetPartialRedraw(true);
    // The last frame was drawn with partial redraw off. Unless the renderer still knows where the
    // square stood in it, or draws everything, the hidden square would stay in the window.
    red->node().SetActive(false);
    renderer->Draw(scene);
    EXPECT_THAT(DifferFromWholeRedraw(), Eq(0));
}

}  // namespace
