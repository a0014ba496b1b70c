#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl/SdlRewardedAds.h"

namespace {

using ::testing::IsEmpty;

using engine::AdEventKind;
using engine::PointerEvent;
using engine::SdlRewardedAds;

struct Fixture {
    double now = 100.0;
    std::vector<AdEventKind> events;
    SdlRewardedAds ads{SdlRewardedAds::Options{5.0, 0.3, "reward", 1.0}, [this] { return now; }};
    Fixture() {
        ads.SetListener([this](const engine::AdEvent& event) { events.push_back(event.kind); });
    }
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
        if (event.kind == AdEventKind::Closed) f.ads.Load({}, "unit");
    });
    f.Load();
    f.ads.Show();
    f.Click(SdlRewardedAds::CloseButton().center);
    f.now += 1.0;
    f.ads.Pump();
    EXPECT_TRUE(f.ads.IsLoaded());
}

}  // namespace
