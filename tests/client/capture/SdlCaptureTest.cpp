// The capture of the real dressing room through the SDL renderer, drawn
// without a display: the picture and the shared PNG show the room, not a
// blank or one-colour target.

#include <gtest/gtest.h>

#include <set>

#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "tests/client/capture/CaptureFixture.h"

namespace stylist::test {
namespace {

// Distinct colours in a coarse sample; a blank picture has one or two.
std::size_t Colours(const engine::Image& image) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
            seen.insert(static_cast<std::uint32_t>(image.rgba[i]) << 24 | image.rgba[i + 1] << 16 |
                        image.rgba[i + 2] << 8 | image.rgba[i + 3]);
        }
    return seen.size();
}

TEST(SdlCapture, TheDressingRoomIsCapturedAndSharedAsAPng) {
    auto session = engine::SdlSession::Open({"capture test", 640, 960, true, false});
    ASSERT_NE(session, nullptr);
    TempFolder data;
    {
        auto renderer = std::make_unique<engine::SdlRenderer>(
            session->RendererHandle(), engine::Resources(STYLIST_SOURCE_ROOT), /*present=*/false);
        CaptureClient client(data, std::move(renderer));
        client.TakePhoto();
        CaptureWindow& window = client.Window();
        ASSERT_NE(window.m_screenShot, nullptr);
        EXPECT_EQ(window.m_screenShot->width, 640);
        EXPECT_EQ(window.m_screenShot->height, 960);
        EXPECT_GT(Colours(*window.m_screenShot), 16u) << "the captured picture looks blank";
        EXPECT_TRUE(window.m_isVisible);

        window.ClickShareBtn();
        ASSERT_EQ(client.share->Shares().size(), 1u);
        const auto png = engine::LoadImageFile(window.m_filePath);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->rgba, window.m_screenShot->rgba);

        // The open window draws its preview: a frame now shows the picture.
        client.app->RunFrames(1);
    }
}

}  // namespace
}  // namespace stylist::test
