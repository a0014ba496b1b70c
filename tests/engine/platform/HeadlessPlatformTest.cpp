// The headless services: files, audio records, the scripted rewarded video on
// the loop, the device, input, gallery, share sheet and quitting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/backends/headless/FolderFiles.h"
#include "engine/backends/headless/FolderGallery.h"
#include "engine/backends/headless/FolderShareSheet.h"
#include "engine/backends/headless/HeadlessDevice.h"
#include "engine/backends/headless/HeadlessInput.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/backends/headless/ScriptedRewardedAds.h"
#include "engine/core/App.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Gives each test a folder of its own, named from the process id and the test's name, so that test
// processes running side by side do not share files.
class HeadlessPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("headless-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, which would upset the
        // file counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    HeadlessOptions Options() const {
        HeadlessOptions options;
        options.dataFolder = folder / "data";
        options.cacheFolder = folder / "cache";
        options.outputFolder = folder / "out";
        return options;
    }
    // Counts direct entries, folders included, without looking inside them; the folder must exist,
    // or the iterator throws.
    std::size_t FileCount(const fs::path& dir) const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path folder;
};

TEST_F(HeadlessPlatformTest, FilesWriteWholeAtomicallyAndRefusePaths) {
    FolderFiles files(folder / "data");
    EXPECT_FALSE(files.Read("OptionState").has_value());
    ASSERT_TRUE(files.Write("OptionState", "1,1\n"));
    ASSERT_TRUE(files.Write("OptionState", "0,1\n"));
    EXPECT_EQ(files.Read("OptionState"), "0,1\n");
    EXPECT_EQ(FileCount(folder / "data"), 1u);  // no temporary file left behind

    // A write that cannot complete keeps nothing half-written.
    fs::create_directories(folder / "data" / "Blocked");
    {
        // A folder of the same name stands where the file should go, so the write must fail. This
        // capture ends with the block, which keeps its text out of the log checked further down.
        base::ScopedLogCapture log;
        EXPECT_FALSE(files.Write("Blocked", "x"));
    }
    // The two are OptionState and the folder Blocked; a leftover temporary file would make three.
    EXPECT_EQ(FileCount(folder / "data"), 2u);

    base::ScopedLogCapture log;
    // A name must be a plain file name: separators of either kind, the two dot folders and the
    // empty name are refused for reading as well as writing. Had "../x" been followed, the file
    // would stand at folder / "x", which is looked for below.
    for (const char* name : {"a/b", "../x", "..", ".", "", "a\\b"}) {
        EXPECT_FALSE(files.Write(name, "x")) << name;
        EXPECT_FALSE(files.Read(name).has_value()) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "x"));
    EXPECT_THAT(log.Text(), HasSubstr("refused"));
}

TEST_F(HeadlessPlatformTest, AudioRecordsTheChannelAndEffects) {
    RecordingAudio audio;
    audio.SetMusicClip("Casual Theme #5");
    audio.SetMusicLoop(true);
    audio.SetMusicVolume(0.4f);
    EXPECT_FALSE(audio.IsMusicPlaying());  // a clip alone does not start
    audio.PlayMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetMusicClip("Other");  // a new clip replaces the playing one
    // Setting a clip stops the music and does not start the new one, so MusicStarted below lists
    // the first clip alone.
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.PlayEffect("click", 0.3f, 1.5f);
    audio.SetEffectsMuted(true);
    // Played while muted, so it leaves no record; only "click" is counted below.
    audio.PlayEffect("hidden", 0.6f, 1.0f);
    EXPECT_EQ(audio.MusicStarted(), std::vector<std::string>{"Casual Theme #5"});
    EXPECT_TRUE(audio.MusicLoops());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
    ASSERT_EQ(audio.EffectsPlayed().size(), 1u);
    EXPECT_EQ(audio.EffectsPlayed()[0].clip, "click");
    EXPECT_FLOAT_EQ(audio.EffectsPlayed()[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(audio.EffectsPlayed()[0].pitch, 1.5f);
}

TEST_F(HeadlessPlatformTest, RewardedVideoRaisesItsEventsOnTheLoop) {
    App app(MakeHeadlessPlatform(Options()));
    // The reference form of dynamic_cast throws if the platform brought another ads service, so
    // the script controls below are known to be there.
    auto& ads = dynamic_cast<ScriptedRewardedAds&>(*app.GetPlatform().ads);
    // Pairs each event with the frame it arrived in, which pins down the order as well as the
    // pace.
    std::vector<std::pair<AdEventKind, std::int64_t>> seen;
    ads.SetListener([&](const AdEvent& event) {
        seen.emplace_back(event.kind, app.GetTime().frameCount);
        // Calls back into the ads from inside their own event; the Loaded this leads to comes one
        // frame later, at frame 6.
        if (event.kind == AdEventKind::Closed) ads.Load({}, "unit");  // as a manager reloads
    });
    ads.Initialize("app-id");
    ads.Load({{kAdsSimulatorDevice, "dev-1"}, false}, "unit");
    EXPECT_FALSE(ads.IsLoaded());
    // Load only puts the request in line: IsLoaded stays false until a frame has run.
    app.RunFrames(1);
    ASSERT_TRUE(ads.IsLoaded());
    ads.Show();
    // Showing uses up the loaded video, so each Show needs a Load of its own.
    EXPECT_FALSE(ads.IsLoaded());
    // Runs frames 2 to 7. One event falls in each of frames 2 to 6, and frame 7 stays quiet.
    app.RunFrames(6);
    const std::vector<std::pair<AdEventKind, std::int64_t>> expected = {
        {AdEventKind::Loaded, 1},   {AdEventKind::Opening, 2}, {AdEventKind::Started, 3},
        {AdEventKind::Rewarded, 4}, {AdEventKind::Closed, 5},  {AdEventKind::Loaded, 6}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ads.Loads()[0].request.testDevices.size(), 2u);

    // Closed early: no reward; a failing load only reports the failure.
    seen.clear();
    ads.outcome = ScriptedRewardedAds::Outcome::ClosedEarly;
    // The video loaded at frame 6 is still there to be shown; this makes the reload from the
    // Closed event fail.
    ads.loadSucceeds = false;
    ads.Show();
    app.RunFrames(5);
    std::vector<AdEventKind> kinds;
    for (const auto& [kind, frame] : seen) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<AdEventKind>{AdEventKind::Opening, AdEventKind::Started,
                                               AdEventKind::Closed, AdEventKind::FailedToLoad}));
    EXPECT_FALSE(ads.IsLoaded());
}

TEST_F(HeadlessPlatformTest, DeviceKeepsItsIdAndReadsTheLanguage) {
    HeadlessDevice::Options options;
    options.dataFolder = folder / "data";
    options.cacheFolder = folder / "cache";
    options.languageCode = "ko";
    std::string first;
    {
        // This device is gone before the next one is made, so the same id can come back only from
        // the data folder, not from the object.
        HeadlessDevice device(options, nullptr);
        first = device.UniqueId();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_TRUE(device.IsKorean());
        EXPECT_TRUE(fs::is_directory(device.CacheFolder()));
    }
    EXPECT_EQ(HeadlessDevice(options, nullptr).UniqueId(), first);  // kept in "device_id"
    // An id given in the options wins over the stored one.
    options.uniqueId = "given";
    EXPECT_EQ(HeadlessDevice(options, nullptr).UniqueId(), "given");

    EXPECT_EQ(HeadlessDevice::LanguageFromLocale("ko_KR.UTF-8"), "ko");
    EXPECT_EQ(HeadlessDevice::LanguageFromLocale("en_US.UTF-8"), "en");
    // Locales that name no language, "C" and the empty string, fall back to English.
    EXPECT_EQ(HeadlessDevice::LanguageFromLocale("C"), "en");
    EXPECT_EQ(HeadlessDevice::LanguageFromLocale(""), "en");
}

TEST_F(HeadlessPlatformTest, DeviceClockRunsWithTheFrames) {
    HeadlessOptions options = Options();
    // Fixes the device clock's start, so two seconds of frames must take it from 1,700,000,000 to
    // 1,700,000,002.
    options.startEpochSeconds = 1'700'000'000.0;
    App app(MakeHeadlessPlatform(options));
    Device& device = *app.GetPlatform().device;
    EXPECT_DOUBLE_EQ(device.Now().epochSeconds, 1'700'000'000.0);
    app.RunFor(2.0);
    EXPECT_NEAR(device.Now().epochSeconds, 1'700'000'002.0, 1e-3);
    EXPECT_NEAR(app.GetTime().realTime, 2.0, 1e-3);
}

TEST_F(HeadlessPlatformTest, InputTakesEffectFrameByFrame) {
    HeadlessInput input;
    input.PressKey(Key::W);
    input.Tap({10.0f, 20.0f});  // events queued after a tap wait for the frame its touch ends in
    // Queued input takes hold here, not when it is queued. The tap then spreads over frames: Began
    // in the first, Ended in the second, gone in the third.
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.KeyDown(Key::W));
    input.EndFrame();
    input.BeginFrame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.KeyDown(Key::W));
    // KeyDown is true only in the frame of the press, while KeyHeld goes on, as no release was
    // queued.
    EXPECT_TRUE(input.KeyHeld(Key::W));
    input.EndFrame();
    input.BeginFrame();
    EXPECT_THAT(input.Touches(), IsEmpty());
}

TEST_F(HeadlessPlatformTest, GalleryAndShareSheetWriteFilesAndRecord) {
    FolderGallery gallery(folder / "gallery");
    // Just the first four bytes of a PNG; the save succeeds, so the gallery does not decode what
    // it is given.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    EXPECT_TRUE(gallery.SavePng("idol", "idol 2026-03-05-18-07-09.png", png));
    EXPECT_TRUE(fs::is_regular_file(folder / "gallery/idol/idol 2026-03-05-18-07-09.png"));
    {
        base::ScopedLogCapture log;
        EXPECT_FALSE(gallery.SavePng("idol", "../escape.png", png));
    }
    EXPECT_FALSE(fs::exists(folder / "gallery/escape.png"));
    // The refused save is recorded too: two calls give two records, though only one file was
    // written.
    EXPECT_EQ(gallery.Saves().size(), 2u);

    ASSERT_TRUE(WriteFileAtomic(folder / "cache/shared img.png", "pixels"));
    FolderShareSheet share(folder / "shared");
    share.ShareFile(folder / "cache/shared img.png", "subject", "text");
    ASSERT_EQ(share.Shares().size(), 1u);
    // The record points to a copy of the shared file, and the copy must hold the same bytes.
    EXPECT_EQ(ReadWholeFile(share.Shares()[0].copy), "pixels");
    EXPECT_EQ(share.Shares()[0].subject, "subject");
}

// Asks to quit from inside frame 4, while that frame is still being updated.
struct Quitter : Component {
    ENGINE_COMPONENT(Quitter)
  public:
    void Update() override {
        if (GetTime()->frameCount == 4) GetApp()->GetPlatform().appControl->Quit();
    }
};

TEST_F(HeadlessPlatformTest, QuitEndsTheLoopAfterTheFrame) {
    App app(MakeHeadlessPlatform(Options()));
    app.GetScene().Root().AddComponent<Quitter>();
    // The frame that asked to quit is finished and counted, and no fifth one starts; 100 only caps
    // the loop should the quit not take hold.
    EXPECT_EQ(app.RunUntilQuit(100), 4);
}

}  // namespace
}  // namespace engine
