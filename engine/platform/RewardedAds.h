#pragma once
// A rewarded-video service. Events are delivered on the loop (from Pump,
// called once a frame by the app), never from another thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The device marker that stands for "any simulator/emulator" in test-device lists.
inline constexpr const char* kAdsSimulatorDevice = "SIMULATOR";

struct AdRequest {
    std::vector<std::string> testDevices;
    bool childDirected = false;
};

enum class AdEventKind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    std::string message;     // FailedToLoad: why
    std::string rewardType;  // Rewarded
    double rewardAmount = 0.0;
};

// The lines a service draws itself over its video, in the player's language.
struct AdTexts {
    std::string countdown = "Reward in {0} s";  // {0}: the seconds left
    std::string earned = "Reward earned";
    std::string ok = "OK";  // the button that closes a finished video
    // The video's captions, one per scene in order; the last is the end card's.
    std::vector<std::string> captions;
    std::string endPicture;  // the end card's picture (a sprite name); none when empty
};

class RewardedAds {
  public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~RewardedAds() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual void SetListener(Listener listener) = 0;
    virtual void Load(const AdRequest& request, const std::string& adUnitId) = 0;
    // True from a successful load until the video is shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Delivers pending events to the listener.
    virtual void Pump() = 0;
    // A service that shows no words of its own ignores them.
    virtual void SetTexts(const AdTexts& texts) { (void)texts; }
};

}  // namespace engine
