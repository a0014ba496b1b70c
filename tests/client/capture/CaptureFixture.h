#pragma once
// A headless client at the dressing room for the capture window: the shared
// headless client on the scripted link, signed in by hand, with a renderer of
// the caller's choice (none, as in headless runs, a test renderer with known
// pixels, or the real SDL one).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "client/app/GameTexts.h"
#include "client/app/Stage.h"
#include "client/capture/CaptureWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/backends/sdl/PngCodec.h"
#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"

namespace stylist::test {

// A renderer whose captures are a known pattern: pixel (x, y) is
// (x % 256, y % 256, the capture's number, 255). PNG encoding is the real one.
class PatternRenderer final : public engine::Renderer {
  public:
    struct Call {
        engine::Node* camera;
        int width;
        int height;
    };

    void Draw(engine::Scene&) override { ++m_Draws; }
    bool Capture(engine::Scene&, engine::Node* camera, int width, int height, engine::Image& out) override {
        m_Calls.push_back({camera, width, height});
        if (m_OnCapture) m_OnCapture();
        if (m_Fail) return false;
        out = engine::Image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = static_cast<std::uint8_t>(x % 256);
                p[1] = static_cast<std::uint8_t>(y % 256);
                p[2] = static_cast<std::uint8_t>(m_Calls.size());
                p[3] = 255;
            }
        return true;
    }
    std::vector<std::uint8_t> EncodePng(const engine::Image& image) override {
        return engine::EncodePngBytes(image);
    }

    std::vector<Call> m_Calls;
    std::function<void()> m_OnCapture;
    bool m_Fail = false;
    int m_Draws = 0;
};

class CaptureClient : public HeadlessClient {
  public:
    // `renderer` may be null (a headless run draws nothing).
    CaptureClient(const TempFolder& data, std::unique_ptr<engine::Renderer> renderer,
                  const char* language = "en")
        : HeadlessClient({.language = language,
                          .dataFolder = data.Path(),
                          .outputFolder = data.Path() / "out",
                          .deviceId = "capture-device",
                          .startEpochSeconds = 1772734029.0,  // 2026-03-05 18:07:09 UTC
                          .renderer = std::move(renderer)}) {
        Build();
        SignInByHand();
        // The texts in the client's own language (the hand sign-in loads English).
        LoadGameTexts();
        // The road after a sign-in: the title closes and the dressing room opens.
        Main::m_Stage->SetState(GAMEROOMSTATE::SELECTCHAR);
        RunFor(1.5);
        // The opening windows' requests answered with "nothing", so that no
        // loading panel stands over the room.
        Drain();
        EXPECT_EQ(http->OpenCount(), 0u);
        EXPECT_TRUE(Main::m_SelectCharWindow->m_isVisible);
    }

    CaptureWindow& Window() { return *Main::m_CaptureWindow; }
    engine::Platform& Platform() { return app->GetPlatform(); }
    // The dressing room's capture button, then the whole capture sequence.
    void TakePhoto() {
        Main::m_SelectCharWindow->ClickCaptureBtn();
        RunFor(0.5);
    }
};

}  // namespace stylist::test
