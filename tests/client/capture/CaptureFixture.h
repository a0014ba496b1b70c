#pragma once
// A headless client at the dressing room for the capture window: the real
// scene with a scripted link, the English texts, a signed-in user set by
// hand, and a renderer of the caller's choice (none, as in headless runs, a
// test renderer with known pixels, or the real SDL one).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientSettings.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/app/Stage.h"
#include "client/capture/CaptureWindow.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/UserData.h"
#include "engine/backends/headless/FolderGallery.h"
#include "engine/backends/headless/FolderShareSheet.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/core/App.h"
#include "protocol/Answer.h"
#include "tables/ErrorList.h"
#include "tests/client/app/ClientFixture.h"
#include "tests/client/net/ScriptedHttp.h"

namespace stylist::test {

inline constexpr const char* kCaptureKey = "0123456789abcdef0123456789ABCDEF";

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

class CaptureClient {
  public:
    // `renderer` may be null (a headless run draws nothing).
    CaptureClient(const TempFolder& data, std::unique_ptr<engine::Renderer> renderer) {
        engine::HeadlessOptions headless;
        headless.dataFolder = data.Path();
        headless.cacheFolder = data.Path() / "cache";
        headless.outputFolder = data.Path() / "out";
        headless.deviceId = "capture-device";
        headless.languageCode = "en";
        headless.startEpochSeconds = 1772734029.0;  // 2026-03-05 18:07:09 UTC
        engine::Platform platform = engine::MakeHeadlessPlatform(headless);
        auto scripted = std::make_unique<ScriptedHttp>(kCaptureKey);
        http = scripted.get();
        platform.http = std::move(scripted);
        platform.renderer = std::move(renderer);
        gallery = dynamic_cast<engine::FolderGallery*>(platform.gallery.get());
        share = dynamic_cast<engine::FolderShareSheet*>(platform.share.get());
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app = std::make_unique<engine::App>(std::move(platform), appOptions);
        ClientSettings settings;
        std::string error;
        EXPECT_TRUE(settings.LoadText(std::string("{\"cipher_key\":\"") + kCaptureKey +
                                          "\",\"server_url\":\"http://scripted.test/api\"}",
                                      "test settings", &error))
            << error;
        scene = std::make_unique<GameScene>(*app, std::move(settings));
        EXPECT_TRUE(scene->Build(&error)) << error;
        app->RunFrames(1);  // the tables load on the first frame
        Main::m_ErrorList->Load_ErrorListFile(ErrorList::kErrorListFile, UserData::kEnglish);
        Main::m_UserData->m_ID = "user-1";
        Main::m_UserData->m_NickName = "Mina";
        Main::m_UserData->iLoginKey = 7;
        Main::m_UserData->m_AlbaIndex = -1;
        Main::m_GoldPanel->UpdateBuyState();
        // The road after a sign-in: the title closes and the dressing room opens.
        Main::m_Stage->SetState(GAMEROOMSTATE::SELECTCHAR);
        app->RunFor(1.5);
        SettleLink();
        EXPECT_TRUE(Main::m_SelectCharWindow->m_isVisible);
    }

    // Answers every request the opening windows sent with "nothing" (result
    // "2"), so that no loading panel stands over the room.
    void SettleLink() {
        for (int i = 0; i < 8 && http->OpenCount() > 0; ++i) {
            const auto commands = http->Commands();
            http->Answer(protocol::BuildAnswerLine(commands.empty() ? "" : commands.back(), "2", ""));
            app->RunFrames(2);
        }
        EXPECT_EQ(http->OpenCount(), 0u);
    }
    ~CaptureClient() {
        scene.reset();
        app.reset();
    }

    CaptureWindow& Window() { return *Main::m_CaptureWindow; }
    engine::Platform& Platform() { return app->GetPlatform(); }
    // The dressing room's capture button, then the whole capture sequence.
    void TakePhoto() {
        Main::m_SelectCharWindow->ClickCaptureBtn();
        app->RunFor(0.5);
    }
    // Plain messages shown or queued, in order.
    std::vector<std::string> Messages() {
        MessageBoxManager& box = *Main::m_MessageBoxManager;
        std::vector<std::string> all;
        if (box.isShow) all.push_back(box.m_CurWindowInfo.exp);
        for (const auto& queued : box.m_YesNoWindows) all.push_back(queued.exp);
        return all;
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<GameScene> scene;
    ScriptedHttp* http = nullptr;
    engine::FolderGallery* gallery = nullptr;
    engine::FolderShareSheet* share = nullptr;
};

}  // namespace stylist::test
