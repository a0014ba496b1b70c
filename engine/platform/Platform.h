#pragma once
// Every platform service the game uses, owned together by the App. A backend
// fills what it provides; a missing service is null and its users skip it.

#include <memory>

#include "engine/platform/AppControl.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Http.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/ShareSheet.h"

namespace engine {

struct Platform {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Input> input;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Http> http;
    std::unique_ptr<Device> device;
    std::unique_ptr<Files> files;
    std::unique_ptr<RewardedAds> ads;
    std::unique_ptr<Gallery> gallery;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<AppControl> appControl;
    std::unique_ptr<Renderer> renderer;  // null: nothing is drawn (headless)
};

}  // namespace engine
