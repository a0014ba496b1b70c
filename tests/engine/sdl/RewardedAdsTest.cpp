/*
 * Drives a rewarded video ad through load, show, reward and close with a clock the tests move by
 * hand. The ad reads the time through the lambda given to its constructor, and the tests call Pump
 * after moving the clock so that the ad can act on it. The event tests record what the listener
 * receives; the picture test draws the ad as an overlay on an empty scene and checks the pixels
 * read back.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SdlFixture.h"
#include "engine/backends/sdl/PngCodec.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlRewardedAds.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/Scene.h"
#include "tables/ErrorList.h"
#include "tables/TextReader.h"

namespace {

using ::testing::IsEmpty;

using engine::AdEventKind;
using engine::PointerEvent;
using engine::SdlRewardedAds;

// Members are initialised in the order written, so the clock and the event list exist before the
// ad that uses them. Both lambdas capture this, so a Fixture must stay where it was built and not
// be copied.
struct Fixture {
    double now = 100.0;
    std::vector<AdEventKind> events;
    SdlRewardedAds ads{SdlRewardedAds::Options{5.0, 0.3, "reward", 1.0}, [this] { return now; }};
    Fixture() {
        ads.SetListener([this](const engine::AdEvent& event) { events.push_back(event.kind); });
    }
    // At the first Pump no time has gone by and the ad is not loaded yet; half a second later the
    // second Pump completes the load. Show needs this to have run first.
    void Load() {
        ads.Load({}, "unit");
        ads.Pump();
        EXPECT_FALSE(ads.IsLoaded());  // loading takes a moment
        now += 0.5;
        ads.Pump();
    }
    void Click(engine::Vec2 at) {
        ads.OnPointer({PointerEvent::Kind::Down, 0, at, 0});
        ads.OnPointer({PointerEvent::Kind::Up, 0, at, 0});
        ads.Pump();
    }
};

TEST(SdlRewardedAds, WatchedToTheEndPaysOnceThenCloses) {
    Fixture f;
    f.Load();
    EXPECT_TRUE(f.ads.IsLoaded());
    f.ads.Show();
    EXPECT_FALSE(f.ads.IsLoaded());
    EXPECT_TRUE(f.ads.Visible());
    EXPECT_TRUE(f.ads.CapturesInput());
    // One Pump at the start and two at the end: the second one at 105.0 would add another Rewarded
    // if the video could pay twice.
    f.ads.Pump();
    f.now += 5.0;
    f.ads.Pump();
    f.ads.Pump();
    f.Click(SdlRewardedAds::CloseButton().center);
    EXPECT_FALSE(f.ads.Visible());
    EXPECT_EQ(f.events,
              (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Opening, AdEventKind::Started,
                                        AdEventKind::Rewarded, AdEventKind::Closed}));
}

TEST(SdlRewardedAds, ClosedEarlyPaysNothing) {
    Fixture f;
    f.Load();
    f.ads.Show();
    f.now += 2.0;
    f.Click({0, 0});  // not on the close button
    EXPECT_TRUE(f.ads.Visible());
    f.Click(SdlRewardedAds::CloseButton().center);
    // Twelve seconds after Show the video would have ended, but it is closed by now, so this Pump
    // must add no Rewarded.
    f.now += 10.0;
    f.ads.Pump();
    EXPECT_EQ(f.events, (std::vector<AdEventKind>{AdEventKind::Loaded, AdEventKind::Opening,
                                                  AdEventKind::Started, AdEventKind::Closed}));
}

TEST(SdlRewardedAds, ShowWithoutAVideoDoesNothingAndTheListenerMayLoadAgain) {
    Fixture f;
    f.ads.Show();
    f.ads.Pump();
    EXPECT_THAT(f.events, IsEmpty());
    EXPECT_FALSE(f.ads.Visible());
    // The manager loads the next video from its Closed handler.
    f.ads.SetListener([&](const engine::AdEvent& event) {
        f.events.push_back(event.kind);
        // Load is called from inside the ad's own callback, so the ad must accept a new load while
        // it is still reporting the close.
        if (event.kind == AdEventKind::Closed) f.ads.Load({}, "unit");
    });
    f.Load();
    f.ads.Show();
    f.Click(SdlRewardedAds::CloseButton().center);
    f.now += 1.0;
    f.ads.Pump();
    EXPECT_TRUE(f.ads.IsLoaded());
}

TEST(SdlRewardedAds, AtTheEndBothOkAndTheCrossCloseItAndOkIsNotThereBefore) {
    struct Case {
        double watched;  // seconds played before the touch
        engine::Vec2 at;
        bool closes;
    };
    const Case cases[] = {
        {2.0, SdlRewardedAds::OkButton().center, false},  // no OK yet: the video goes on
        {5.0, SdlRewardedAds::OkButton().center, true},
        {5.0, SdlRewardedAds::CloseButton().center, true},
        {2.0, SdlRewardedAds::CloseButton().center, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        Fixture f;
        f.Load();
        f.ads.Show();
        f.now += c.watched;
        f.ads.Pump();
        EXPECT_EQ(f.ads.Finished(), c.watched >= 5.0);
        f.Click(c.at);
        EXPECT_EQ(f.ads.Visible(), !c.closes);
        // The reward depends on the time watched and not on the button: 5.0 pays with OK and with
        // the cross, 2.0 pays with neither.
        const bool rewarded =
            std::find(f.events.begin(), f.events.end(), AdEventKind::Rewarded) != f.events.end();
        EXPECT_EQ(rewarded, c.watched >= 5.0) << "only a video watched to its end pays";
    }
}

// The advertisement as a player sees it, in both languages, at each scene and the
// end card: saved under the build folder for a person to look at; each scene must
// differ from the one before, and the end card shows its OK.
TEST(SdlRewardedAdsPictures, ItsScenesPlayInThePlayersLanguage) {
    namespace fs = std::filesystem;
    const fs::path shots = fs::path(STYLIST_AD_SHOTS_DIR);
    fs::create_directories(shots);
    for (const int language : {0, 1}) {
        const std::string tag = language == 0 ? "ko" : "en";
        stylist::ErrorList texts(stylist::FolderTextReader(std::string(STYLIST_SOURCE_ROOT) + "/client"));
        texts.Load_ErrorListFile(stylist::ErrorList::kErrorListFile, language);
        auto session = engine::SdlSession::Open({"ad", 640, 960, true, false});
        ASSERT_NE(session, nullptr);
        // Without presenting, the drawn frame stays readable for SDL_RenderReadPixels; SDL does
        // not promise to keep the back buffer after a present.
        engine::SdlRenderer renderer(session->RendererHandle(), engine::Resources(STYLIST_SOURCE_ROOT),
                                     /*present=*/false);
        double now = 10.0;
        // With a load delay of 0.0 the single Pump after Load is enough for Show, and the clock
        // need not move.
        SdlRewardedAds ads(SdlRewardedAds::Options{5.0, 0.0, "reward", 1.0}, [&] { return now; });
        engine::AdTexts words;
        words.countdown = texts.GetErrorText(154);
        words.earned = texts.GetErrorText(155);
        words.ok = texts.GetErrorText(20491);
        for (int code : {20492, 20493, 20494, 20495}) words.captions.push_back(texts.GetErrorText(code));
        words.endPicture = language == 0 ? "title_kor" : "title_eng";
        ASSERT_THAT(words.ok, ::testing::Not(IsEmpty()));
        ads.SetTexts(words);
        renderer.AddOverlay(&ads);
        ads.Load({}, "unit");
        ads.Pump();
        ads.Show();
        engine::Scene scene;
        // Starts empty, so the first scene passes the comparison by size alone; the later three
        // are compared with real pixels.
        std::vector<std::uint8_t> previous;
        for (const double at : {0.9, 2.2, 4.2, 5.0}) {
            SCOPED_TRACE(tag + " at " + std::to_string(at));
            now = 10.0 + at;
            ads.Pump();
            renderer.Invalidate();
            renderer.Draw(scene);
            engine::Image image(640, 960);
            // RGBA32 gives bytes in the order red, green, blue, alpha on every platform, and a row
            // is 640 * 4 = 2560 bytes without padding, as image.rgba expects.
            ASSERT_EQ(SDL_RenderReadPixels(session->RendererHandle(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                           image.rgba.data(), 640 * 4),
                      0)
                << SDL_GetError();
            EXPECT_NE(image.rgba, previous) << "a scene of its own";
            previous = image.rgba;
            const std::vector<std::uint8_t> png = engine::EncodePngBytes(image);
            char name[64];
            std::snprintf(name, sizeof name, "ad-%s-%.1f.png", tag.c_str(), at);
            std::ofstream(shots / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        // The end card's OK, where its touch closes the video: the button's gold, not the picture.
        engine::Image last(640, 960);
        last.rgba = previous;
        // At 640 x 960 a design unit is one pixel, so this reads 90 pixels left of the button's
        // centre on the frame taken at 5.0.
        const stylist_test::Rgba ok = stylist_test::PixelAt(last, SdlRewardedAds::OkButton().center.x - 90,
                                                            SdlRewardedAds::OkButton().center.y);
        EXPECT_GT(ok.r, 200);
        EXPECT_GT(ok.g, 150);
        EXPECT_LT(ok.b, 140);
    }
}

}  // namespace
