// The capture window on a headless scene: the dressing room's capture
// sequence with a renderer of known pixels, saving to the gallery, sharing
// through the share sheet, and captures that cannot be taken.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Log.h"
#include "client/app/GUI_IDManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Texture.h"
#include "tests/client/capture/CaptureFixture.h"

namespace stylist::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Drives the capture window through a client whose renderer paints pixels that encode their own
// position and the capture's number, so a picture tells where it was copied from and which capture
// made it. SetUp hands the renderer to the client and keeps a raw pointer, through which tests
// watch captures or make them fail. A capture finishes only as frames run, so tests advance the
// client before they look at m_screenShot. They then press save or share and read what the
// gallery, the share sheet and the message box received.
class Capturing : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<PatternRenderer>();
        renderer = owned.get();
        client = std::make_unique<CaptureClient>(data, std::move(owned));
    }
    // Pixel (x, y) of a picture as {r, g, b, a}.
    static std::array<int, 4> Pixel(const engine::Image& image, int x, int y) {
        // Four bytes a pixel, row after row: in a picture 640 wide, (300, 700) starts at (700 *
        // 640 + 300) * 4 = 1793200. The index is not range-checked, so callers check the picture's
        // size first where it could differ.
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }
    // Declared before the client and so destroyed after it: the client keeps its data and output
    // in this folder.
    TempFolder data;
    PatternRenderer* renderer = nullptr;
    std::unique_ptr<CaptureClient> client;
};

TEST_F(Capturing, TheDressingRoomSequenceRendersThePreparedSceneAndOpensWithThePicture) {
    CaptureWindow& window = client->Window();
    engine::Node* controls = GUI_IDManager::FindNode(SelectCharWindow::kUIRootId);
    ASSERT_NE(controls, nullptr);
    bool controlsHidden = false;
    bool capturingDuring = false;
    // The hook runs inside Capture, so it sees the scene exactly as the renderer is given it. The
    // values must be noted there, because nowCapturing is false again by the time the run returns.
    renderer->m_OnCapture = [&] {
        controlsHidden = !controls->ActiveSelf();
        capturingDuring = window.nowCapturing;
    };

    Main::m_SelectCharWindow->ClickCaptureBtn();
    client->app->RunFor(0.2);  // past the first wait: the capture has run
    ASSERT_EQ(renderer->m_Calls.size(), 1u);
    EXPECT_EQ(renderer->m_Calls[0].width, 640);
    EXPECT_EQ(renderer->m_Calls[0].height, 960);
    // The heroine's own layer, not the interface camera's whole screen.
    engine::Node* heroine = GUI_IDManager::FindNode(SelectCharWindow::kCharSlotId);
    ASSERT_NE(heroine, nullptr);
    // The capture is given the parent of the heroine's slot as its camera node, which is what
    // limits the picture to that layer.
    EXPECT_EQ(renderer->m_Calls[0].camera, heroine->Parent());
    EXPECT_TRUE(controlsHidden);
    EXPECT_TRUE(capturingDuring);
    EXPECT_FALSE(window.nowCapturing);
    // The picture is taken but the window is still closed; it opens during the next 0.3 seconds,
    // when the controls come back as well.
    EXPECT_FALSE(window.m_isVisible);

    client->app->RunFor(0.3);
    EXPECT_TRUE(window.m_isVisible);
    EXPECT_TRUE(GUI_IDManager::FindNode(CaptureWindow::kMainPanelId)->ActiveSelf());
    EXPECT_TRUE(controls->ActiveSelf());
    ASSERT_NE(window.m_screenShot, nullptr);
    EXPECT_EQ(window.m_screenShot->width, 640);
    EXPECT_EQ(window.m_screenShot->height, 960);
    // The expected pixel is {44, 188, 1, 255}. A picture flipped top to bottom would take row 259
    // instead and give 3 for green, so this also checks the row order.
    EXPECT_EQ(Pixel(*window.m_screenShot, 300, 700), (std::array<int, 4>{300 % 256, 700 % 256, 1, 255}));
    ASSERT_NE(window._uitextureScreenshot, nullptr);
    // Compares the pointers: the preview shows the window's own image, not an equal copy.
    EXPECT_EQ(window._uitextureScreenshot->GetImage(), window.m_screenShot);

    // Closing and opening again keep the picture.
    window.CloseWindow();
    EXPECT_FALSE(GUI_IDManager::FindNode(CaptureWindow::kMainPanelId)->ActiveSelf());
    window.OpenWindow();
    ASSERT_NE(window.m_screenShot, nullptr);
    // Blue holds the capture's number; still 1 means that reopening took no new picture.
    EXPECT_EQ(Pixel(*window.m_screenShot, 0, 0)[2], 1);
}

TEST_F(Capturing, ThePictureTakesThePreviewSizeAndCopiesTheTopLeftOfTheTarget) {
    CaptureWindow& window = client->Window();
    // Half the render target each way, so that cropping and scaling would give different pixels.
    window._uitextureScreenshot->m_Size = {320.0f, 480.0f};
    window.CaptureScreen();
    // CaptureScreen returns with the capture still pending; one frame completes it.
    EXPECT_TRUE(window.nowCapturing);
    client->app->RunFrames(1);
    EXPECT_FALSE(window.nowCapturing);
    ASSERT_NE(window.m_screenShot, nullptr);
    EXPECT_EQ(renderer->m_Calls.back().width, 640);
    EXPECT_EQ(window.m_screenShot->width, 320);
    EXPECT_EQ(window.m_screenShot->height, 480);
    // The last pixel reads {63, 223, 1, 255}, the target's own pixel (319, 479). Scaling the
    // target down by half would bring in colours from near (638, 958), about 126 and 190.
    EXPECT_EQ(Pixel(*window.m_screenShot, 319, 479), (std::array<int, 4>{319 % 256, 479 % 256, 1, 255}));
}

TEST(CaptureFileName, IsTheLocalDateAndTimeWithTwoDigitFields) {
    struct Case {
        engine::LocalDateTime at;
        const char* name;
    };
    // The rows cover one-digit fields, midnight at the end of a year, and a year below 1000, which
    // is padded to four digits.
    const Case cases[] = {
        {{2026, 3, 5, 18, 7, 9, 0.0}, "idol 2026-03-05-18-07-09.png"},
        {{2025, 12, 31, 0, 0, 0, 0.0}, "idol 2025-12-31-00-00-00.png"},
        {{999, 1, 1, 23, 59, 59, 0.0}, "idol 0999-01-01-23-59-59.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptureWindow::SaveFileName(c.at), c.name);
}

TEST_F(Capturing, SaveWritesThePngToTheIdolAlbumAndTellsTheFileName) {
    client->TakePhoto();
    client->Window().CloseWindow();
    // Empties the message list, so that the comparison at the end sees only what the two saves
    // add.
    Main::m_MessageBoxManager->m_YesNoWindows.clear();
    // No frame runs between this reading and the two presses; the test counts on all three falling
    // in the same second.
    const std::string name = CaptureWindow::SaveFileName(client->Platform().device->Now());

    client->Window().ClickSaveBtn();
    client->Window().ClickSaveBtn();  // the same second: the same name
    ASSERT_EQ(client->gallery->Saves().size(), 2u);
    for (const auto& saved : client->gallery->Saves()) {
        EXPECT_EQ(saved.album, "idol");
        EXPECT_EQ(saved.fileName, name);
    }
    const fs::path file = client->gallery->Saves()[0].path;
    ASSERT_FALSE(file.empty());
    const auto picture = engine::LoadImageFile(file);
    ASSERT_TRUE(picture.has_value());
    // PNG is lossless, so the decoded file must match the window's picture byte for byte.
    EXPECT_EQ(picture->rgba, client->Window().m_screenShot->rgba);
    const std::string message = "Photo saved to your album. (" + name + ")";
    // Each press tells the player, even though both saves carry the same file name.
    EXPECT_EQ(client->MessageTexts(), (std::vector<std::string>{message, message}));
}

TEST_F(Capturing, AGalleryThatRefusesStillGetsTheSavedMessage) {
    client->TakePhoto();
    Main::m_MessageBoxManager->m_YesNoWindows.clear();
    // A file where the album's folder should be: the gallery cannot write.
    fs::create_directories(data.Path() / "out" / "gallery");
    data.Write("out/gallery/idol", "not a folder");
    base::ScopedLogCapture log;
    client->Window().ClickSaveBtn();
    ASSERT_EQ(client->gallery->Saves().size(), 1u);
    // The refused save is still recorded, and an empty path is how the failure shows. The window's
    // message is the same as for a save that worked.
    EXPECT_EQ(client->gallery->Saves()[0].path, std::filesystem::path());
    ASSERT_EQ(client->MessageTexts().size(), 1u);
    EXPECT_THAT(client->MessageTexts()[0], HasSubstr("Photo saved"));
}

TEST_F(Capturing, ShareWritesTheLastPictureToTheSameCacheFileWithTheShareText) {
    const fs::path expected = data.Path() / "cache" / "shared img.png";
    client->TakePhoto();
    client->Window().ClickShareBtn();
    // This capture is number 2, which the blue channel of the shared file must show.
    client->TakePhoto();  // a second capture: the next share carries it
    client->Window().ClickShareBtn();

    EXPECT_EQ(client->Window().m_filePath, expected.string());
    ASSERT_EQ(client->share->Shares().size(), 2u);
    for (const auto& shared : client->share->Shares()) {
        EXPECT_EQ(shared.file, expected);
        EXPECT_EQ(shared.subject, "Stylist - Show off your own style!");
        EXPECT_EQ(shared.text, shared.subject);
    }
    const auto picture = engine::LoadImageFile(expected);
    ASSERT_TRUE(picture.has_value());
    // Stops the test on a wrong width, since Pixel would otherwise index by a size nobody checked.
    ASSERT_EQ(picture->width, 640);
    // Both shares name the same file, so after the second one it holds capture 2 and the first
    // picture is gone.
    EXPECT_EQ(Pixel(*picture, 10, 20), (std::array<int, 4>{10, 20, 2, 255}));
    EXPECT_THAT(client->MessageTexts(), IsEmpty());
}

// One way to reach the save and share buttons without a picture; the name becomes the test's
// suffix.
struct NoPictureCase {
    const char* name;
    bool withRenderer;  // false: a headless run, nothing draws
    bool captureFirst;  // a capture that fails before the presses
};

class NoPicture : public ::testing::TestWithParam<NoPictureCase> {};

TEST_P(NoPicture, SaveAndShareDoNothingAndSayNothing) {
    TempFolder data;
    std::unique_ptr<PatternRenderer> owned;
    if (GetParam().withRenderer) {
        owned = std::make_unique<PatternRenderer>();
        // The renderer still records the call but returns false and leaves the output image
        // untouched.
        owned->m_Fail = true;
    }
    // Without a renderer, owned is null here, which is the headless case.
    CaptureClient client(data, std::move(owned));
    base::ScopedLogCapture log;
    if (GetParam().captureFirst) {
        client.TakePhoto();
        EXPECT_FALSE(client.Window().nowCapturing);
        EXPECT_TRUE(client.Window().m_isVisible);  // the dressing room still opens it
        EXPECT_THAT(log.Text(), HasSubstr("capture:")) << "a failed capture is logged";
    }
    // Whichever way the case went, the state before the presses is the same: no picture.
    EXPECT_EQ(client.Window().m_screenShot, nullptr);
    client.Window().ClickSaveBtn();
    client.Window().ClickShareBtn();
    EXPECT_THAT(client.gallery->Saves(), IsEmpty());
    EXPECT_THAT(client.share->Shares(), IsEmpty());
    EXPECT_FALSE(fs::exists(data.Path() / "cache" / "shared img.png"));
    EXPECT_THAT(client.MessageTexts(), IsEmpty());
    // The silence is towards the player only: no message box appears, but the log gives the
    // reason.
    EXPECT_THAT(log.Text(), HasSubstr("no picture to save"));
}

// GoogleTest needs these names to be unique and free of spaces, as they end the test's full name,
// for example Capture/NoPicture.SaveAndShareDoNothingAndSayNothing/Headless.
INSTANTIATE_TEST_SUITE_P(Capture, NoPicture,
                         ::testing::Values(NoPictureCase{"Headless", false, true},
                                           NoPictureCase{"RendererFails", true, true},
                                           NoPictureCase{"BeforeAnyCapture", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capturing, AFailedCaptureDropsTheEarlierPicture) {
    client->TakePhoto();
    ASSERT_NE(client->Window().m_screenShot, nullptr);
    renderer->m_Fail = true;
    client->TakePhoto();
    // Both the window's picture and its preview are cleared, so a later save or share cannot send
    // out the earlier photo as if it were the new one.
    EXPECT_EQ(client->Window().m_screenShot, nullptr);
    EXPECT_EQ(client->Window()._uitextureScreenshot->GetImage(), nullptr);
}

}  // namespace
}  // namespace stylist::test
