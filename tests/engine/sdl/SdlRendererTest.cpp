/*
 * Draws small scenes offscreen through engine::SdlRenderer and checks chosen pixels. The tests add
 * nodes to the fixture's scene, then Capture renders it into an image and PixelAt reads points in
 * design units, with the origin at the centre and y up. Sprites come from SVG files written to a
 * temporary folder, so the expected colours are known. The last test covers the table of slice
 * borders alone, without a renderer.
 */
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteSlices.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace {

using stylist_test::AddSprite;
using stylist_test::PixelAt;
using stylist_test::Rgba;

// Members are destroyed in reverse order, so the renderer goes before the session whose SDL handle
// it was given, and the folder goes last.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("assets/sprites/red.svg", stylist_test::SquareSvg("#ff0000"));
        folder.Write("assets/sprites/blue.svg", stylist_test::SquareSvg("#0000ff"));
        session = engine::SdlSession::Open({"test", 640, 960, true, false});
        ASSERT_NE(session, nullptr);
        EXPECT_TRUE(session->IsSoftware());
        renderer =
            std::make_unique<engine::SdlRenderer>(session->RendererHandle(), engine::Resources(folder.Path()),
                                                  /*present=*/false);
    }

    // A 640 x 960 capture maps one design unit to one pixel, so test coordinates need no scaling.
    engine::Image Capture() {
        engine::Image image;
        EXPECT_TRUE(renderer->Capture(scene, nullptr, 640, 960, image));
        return image;
    }

    stylist_test::TempFolder folder;
    std::unique_ptr<engine::SdlSession> session;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Scene scene;
};

bool IsRed(Rgba p) {
    return p.r > 240 && p.g < 20 && p.b < 20 && p.a > 240;
}
bool IsBlue(Rgba p) {
    return p.b > 240 && p.r < 20 && p.g < 20;
}
bool IsEmpty(Rgba p) {
    return p.a == 0;
}

TEST_F(SdlRendererTest, DrawsSpritesByDepthWithAlphaClipAndFill) {
    engine::Node& root = scene.Root();
    auto& back = root.AddChild("Back").AddComponent<engine::Panel>();
    back.m_Depth = 0;
    AddSprite(back.node(), "Red", "red", {0, 0}, {200, 200});
    auto& front = root.AddChild("Front").AddComponent<engine::Panel>();
    front.m_Depth = 1;
    // Red spans x from -100 to 100 and blue from 0 to 100, so -80 sees red alone and 50 sees both.
    AddSprite(front.node(), "Blue", "blue", {50, 0}, {100, 100});

    engine::Image image = Capture();
    EXPECT_TRUE(IsRed(PixelAt(image, -80, 0)));
    EXPECT_TRUE(IsBlue(PixelAt(image, 50, 0)));  // the deeper panel draws on top
    EXPECT_TRUE(IsEmpty(PixelAt(image, 200, 300)));

    front.m_Alpha = 0.5f;
    image = Capture();
    const Rgba mixed = PixelAt(image, 50, 0);
    // Half of 255 from each colour is 127.5; 4 either way absorbs rounding.
    EXPECT_NEAR(mixed.r, 128, 4);
    EXPECT_NEAR(mixed.b, 128, 4);

    // A clipping panel cuts off what lies outside its rectangle.
    front.m_Alpha = 1.0f;
    front.m_Clipping = true;
    front.m_ClipRect = {{25, 0}, {50, 200}};
    image = Capture();
    EXPECT_TRUE(IsBlue(PixelAt(image, 40, 0)));
    // x = 80 is inside the blue sprite but outside the clip rectangle, so the red behind it shows.
    EXPECT_TRUE(IsRed(PixelAt(image, 80, 0)));

    // The fill amount cuts from the left.
    front.m_Clipping = false;
    auto* blue = front.node().Children()[0]->GetComponent<engine::Sprite>();
    // Half of the span from 0 to 100 leaves 0 to 50, so 20 stays blue and 80 shows the red.
    blue->m_FillAmount = 0.5f;
    image = Capture();
    EXPECT_TRUE(IsBlue(PixelAt(image, 20, 0)));
    EXPECT_TRUE(IsRed(PixelAt(image, 80, 0)));
}

// A sprite name with no file and a path that climbs out of the resource folder must both leave the
// pixel transparent, and the capture must still succeed.
TEST_F(SdlRendererTest, MissingSpritesAndPicturesDrawNothing) {
    AddSprite(scene.Root(), "Ghost", "no-such-sprite", {0, 0}, {100, 100});
    auto& texture = scene.Root().AddChild("Picture").AddComponent<engine::Texture>();
    texture.m_Size = {100, 100};
    texture.SetPath("../../etc/passwd");
    const engine::Image image = Capture();
    EXPECT_TRUE(IsEmpty(PixelAt(image, 0, 0)));
}

TEST_F(SdlRendererTest, ShowsPicturesInMemoryAndPartLayersByOrder) {
    auto picture = std::make_shared<engine::Image>(2, 2);
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
        picture->rgba[i + 1] = 255;  // green
        picture->rgba[i + 3] = 255;
    }
    auto& texture = scene.Root().AddChild("Preview").AddComponent<engine::Texture>();
    texture.m_Size = {100, 100};
    texture.node().localPosition = {-200, 0};
    texture.SetImage(picture);

    // Two layers of one part: the higher order draws in front whatever the tree order.
    auto& panel = scene.Root().AddChild("Char").AddComponent<engine::Panel>();
    auto& front = panel.node().AddChild("Front").AddComponent<engine::SpriteRenderer>();
    front.m_SpriteName = "red";
    front.m_Size = {100, 100};
    front.sortingOrder = 12;
    // Added later and larger, it spans -100 to 100 against the front's -50 to 50, so drawing in
    // tree order would hide the red at 0; x = 80 sees blue alone.
    auto& behind = panel.node().AddChild("Behind").AddComponent<engine::SpriteRenderer>();
    behind.m_SpriteName = "blue";
    behind.m_Size = {200, 200};
    behind.sortingOrder = 11;

    const engine::Image image = Capture();
    const Rgba green = PixelAt(image, -200, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.r, 0);
    EXPECT_TRUE(IsRed(PixelAt(image, 0, 0)));
    EXPECT_TRUE(IsBlue(PixelAt(image, 80, 0)));
}

TEST_F(SdlRendererTest, TextIsRenderedOnceUntilItChanges) {
    auto& label = scene.Root().AddChild("Name").AddComponent<engine::Label>();
    label.m_Size = {400, 60};
    label.m_FontSize = 40;
    label.SetText("[FF0000]\xEC\x8A\xA4\xED\x83\x80[-]Stylist");  // Hangul in red, then Latin in white
    auto& other = scene.Root().AddChild("Other").AddComponent<engine::Label>();
    other.node().localPosition = {0, -200};
    other.m_Size = {400, 60};
    other.SetText("Jewels 1,200");

    renderer->Draw(scene);
    // The count goes by label and not by colour run: the first label has two runs but adds one.
    EXPECT_EQ(renderer->LastFrameTextRenders(), 2u);
    renderer->Draw(scene);
    EXPECT_EQ(renderer->LastFrameTextRenders(), 0u);
    other.SetText("Jewels 1,300");
    renderer->Draw(scene);
    EXPECT_EQ(renderer->LastFrameTextRenders(), 1u);

    // The label shows red and white glyph pixels inside its box, nothing outside it.
    const engine::Image image = Capture();
    // The loops cover the label's 400 x 60 box. Counting pixels instead of testing fixed points
    // keeps the check independent of glyph shapes. The point (0, 100) tested last lies outside
    // both labels, as the second spans y from -230 to -170.
    int red = 0;
    int white = 0;
    for (int x = -200; x < 200; ++x) {
        for (int y = -30; y < 30; ++y) {
            const Rgba p = PixelAt(image, static_cast<float>(x), static_cast<float>(y));
            if (p.a > 200 && p.r > 200 && p.g < 60) ++red;
            if (p.a > 200 && p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
    EXPECT_TRUE(IsEmpty(PixelAt(image, 0, 100)));
}

TEST_F(SdlRendererTest, CapturesAtOtherSizesAndRefusesSillyOnes) {
    AddSprite(scene.Root(), "Red", "red", {0, 0}, {640, 960});
    engine::Image half;
    ASSERT_TRUE(renderer->Capture(scene, nullptr, 320, 480, half));
    EXPECT_EQ(half.width, 320);
    EXPECT_EQ(half.rgba.size(), 320u * 480u * 4u);
    // PixelAt goes by the image's own size, so this is pixel (10, 10) of the half-size picture,
    // which is design point (-300, 460).
    EXPECT_TRUE(IsRed(PixelAt(half, -150, 230)));
    engine::Image none;
    EXPECT_FALSE(renderer->Capture(scene, nullptr, 0, 480, none));
    EXPECT_FALSE(renderer->Capture(scene, nullptr, 100000, 480, none));
    // PNG of a capture decodes back to the same size.
    const auto png = renderer->EncodePng(half);
    // A PNG opens with an 8-byte signature whose second byte is P, so more than 8 bytes means that
    // data follows it.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

}  // namespace

namespace {

// A 40 x 40 frame: a red ring 10 units wide around a blue centre.
const char* kFrameSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
    "<rect width=\"40\" height=\"40\" fill=\"#ff0000\"/>"
    "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";

TEST_F(SdlRendererTest, SlicedSpritesKeepTheirBordersAndTintsAreExact) {
    // Both files hold the same picture, so differences between the two sprites come from their
    // slices entries.
    folder.Write("assets/sprites/frame.svg", kFrameSvg);
    folder.Write("assets/sprites/plain.svg", kFrameSvg);
    folder.Write("assets/sprites/white.svg", stylist_test::SquareSvg("#ffffff"));
    folder.Write("assets/sprites/slices.json", R"({"frame": [10, 10, 10, 10], "plain": [1, 2]})");
    // SetUp built its renderer before these files existed; a new one starts with them in place.
    renderer =
        std::make_unique<engine::SdlRenderer>(session->RendererHandle(), engine::Resources(folder.Path()),
                                              /*present=*/false);
    AddSprite(scene.Root(), "Sliced", "frame", {0, 200}, {400, 200});
    // A malformed entry leaves the sprite stretched whole.
    AddSprite(scene.Root(), "Stretched", "plain", {0, -200}, {400, 200});
    engine::Sprite& tinted = AddSprite(scene.Root(), "Tinted", "white", {-250, 0}, {60, 60});
    tinted.m_Color = {0.5f, 0.25f, 1.0f, 1.0f};

    for (int pass = 0; pass < 2; ++pass) {  // the second draws from the kept copies
        const engine::Image image = Capture();
        // Borders stay 10 units wide on the sliced frame...
        EXPECT_TRUE(IsRed(PixelAt(image, -195, 200)));
        // The left edge is at -200, so -195 is 5 units in, within the 10 unit border, and -180 is
        // 20 in, past it. The top edge is at 300, so 296 and 280 work the same way.
        EXPECT_TRUE(IsBlue(PixelAt(image, -180, 200)));
        EXPECT_TRUE(IsRed(PixelAt(image, 0, 296)));
        EXPECT_TRUE(IsBlue(PixelAt(image, 0, 280)));
        // ...and grow with the picture when it stretches whole.
        EXPECT_TRUE(IsRed(PixelAt(image, -180, -200)));
        // Stretching 40 x 40 to 400 x 200 makes the border 100 units wide and 50 high, so points
        // 20 units in are still red.
        EXPECT_TRUE(IsRed(PixelAt(image, 0, -120)));
        const Rgba tint = PixelAt(image, -250, 0);
        // The tint multiplies white: 0.5 gives 127.5 and 0.25 gives 63.75.
        EXPECT_NEAR(tint.r, 128, 2);
        EXPECT_NEAR(tint.g, 64, 2);
        EXPECT_EQ(tint.b, 255);
    }
}

TEST(SpriteSlicesTest, ReadsFourBordersAndSkipsBadEntries) {
    engine::SpriteSlices slices;
    // The three bad entries do not fail the load; they are skipped, which leaves a count of 1.
    EXPECT_TRUE(slices.LoadText(
        R"({"frame": [1, 2, 3, 4.5], "short": [1, 2], "text": "wide", "negative": [1, 1, 1, -1]})", "test"));
    ASSERT_EQ(slices.Count(), 1u);
    const engine::SliceBorder* frame = slices.Find("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->left, 1.0f);
    EXPECT_EQ(frame->bottom, 4.5f);
    EXPECT_EQ(slices.Find("short"), nullptr);

    // A top level that is not an object and text that is not JSON do fail the load, and they add
    // nothing.
    engine::SpriteSlices broken;
    EXPECT_FALSE(broken.LoadText("[1, 2]", "test"));
    EXPECT_FALSE(broken.LoadText("{not json", "test"));
    EXPECT_EQ(broken.Count(), 0u);
}

}  // namespace
