/*
 * Builds the set of services for a run without a screen. Empty folder options are resolved first,
 * and the results are then shared out: the device and the file store get the same data folder,
 * while the gallery and share sheet get separate subfolders of the output folder. The services are
 * otherwise independent, except that the device reads the clock.
 */
#include "engine/backends/headless/HeadlessPlatform.h"

#include "engine/backends/headless/FolderFiles.h"
#include "engine/backends/headless/FolderGallery.h"
#include "engine/backends/headless/FolderShareSheet.h"
#include "engine/backends/headless/HeadlessClock.h"
#include "engine/backends/headless/HeadlessDevice.h"
#include "engine/backends/headless/HeadlessInput.h"
#include "engine/backends/headless/MemoryClipboard.h"
#include "engine/backends/headless/RecordingAppControl.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/backends/headless/RecordingBrowser.h"
#include "engine/backends/headless/ScriptedRewardedAds.h"
#include "engine/core/UserFolders.h"

namespace engine {

Platform MakeHeadlessPlatform(const HeadlessOptions& options) {
    Platform platform;
    const std::filesystem::path data = options.dataFolder.empty() ? DataFolder() : options.dataFolder;
    const std::filesystem::path cache = options.cacheFolder.empty() ? CacheFolder() : options.cacheFolder;
    // The default follows the cache folder chosen above: with a cache folder of "/tmp/c", pictures
    // go to "/tmp/c/headless-output/gallery".
    const std::filesystem::path output =
        options.outputFolder.empty() ? cache / "headless-output" : options.outputFolder;

    platform.clock = std::make_unique<HeadlessClock>();
    platform.input = std::make_unique<HeadlessInput>(options.screenSize, options.handheld);
    platform.audio = std::make_unique<RecordingAudio>();
    HeadlessDevice::Options device;
    device.dataFolder = data;
    device.cacheFolder = cache;
    device.uniqueId = options.deviceId;
    device.languageCode = options.languageCode;
    device.startEpochSeconds = options.startEpochSeconds;
    // The clock must already exist here, because the device keeps this pointer and reads the start
    // time in its constructor. The clock is a heap object, so its address stays valid when the
    // platform is returned. Replacing platform.clock later would leave the device with a dangling
    // pointer.
    platform.device = std::make_unique<HeadlessDevice>(device, platform.clock.get());
    platform.files = std::make_unique<FolderFiles>(data);
    platform.ads = std::make_unique<ScriptedRewardedAds>();
    platform.gallery = std::make_unique<FolderGallery>(output / "gallery");
    platform.share = std::make_unique<FolderShareSheet>(output / "shared");
    platform.browser = std::make_unique<RecordingBrowser>();
    platform.clipboard = std::make_unique<MemoryClipboard>();
    platform.appControl = std::make_unique<RecordingAppControl>();
    return platform;
}

}  // namespace engine
