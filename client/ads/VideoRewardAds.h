#pragma once
// The one manager through which the game plays a rewarded video and pays out
// once the viewer has earned the reward. The features that offer a video ask
// through a message box first; its Yes calls ShowRewardAds with the purpose.
// Requests started on a reward run as this manager's own steps, so they
// finish even when the window that offered the video has closed.

#include <functional>
#include <string>

#include "client/ads/AdsType.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"
#include "engine/platform/RewardedAds.h"

namespace stylist {

class MessageBoxManager;

class VideoRewardAds : public engine::Component {
    ENGINE_COMPONENT(VideoRewardAds)
  public:
    // The text shown when no video is ready.
    static constexpr int kNoVideoTextCode = 117;
    static constexpr int kCountdownTextCode = 154;  // the video's line under its countdown
    static constexpr int kEarnedTextCode = 155;     // its line once watched
    static constexpr int kOkTextCode = 20491;       // the button that closes it once watched
    // The captions of its scenes (the heroine, the looks, the contest) and of its end card.
    static constexpr int kCaptionTextCodes[] = {20492, 20493, 20494, 20495};

    engine::RewardedAds* ad = nullptr;
    std::string appId;
    bool isTest = false;
    std::string m_SampleUnitId;
    std::string m_LiveUnitId;
    std::string m_TestDeviceId;
    AdsType m_AdsType = AdsType::AlbaReward;

    // What a reward pays, per purpose. The windows that own them set these
    // when the scene is built; an unset one logs and pays nothing.
    std::function<engine::Step()> m_OnAlbaReward;   // "endalba" with x2
    std::function<engine::Step()> m_OnLobbyReward;  // "adsreward"
    std::function<engine::Step()> m_OnBuyItem;      // "buyitem" for the remembered item
    std::function<void()> m_OnVoteAds;              // the contest, opened for an extra vote

    // Initialises the service from the settings, subscribes and loads.
    void Start() override;
    void LoadAd();
    bool isRewardAdsLoaded() const;
    void ShowRewardAds(AdsType _AdsType);

    void OnAdLoaded(const engine::AdEvent& args);
    void OnAdFailedToLoad(const engine::AdEvent& args);
    void OnAdOpening(const engine::AdEvent& args);
    void OnAdStarted(const engine::AdEvent& args);
    void OnAdRewarded(const engine::AdEvent& args);
    void OnAdClosed(const engine::AdEvent& args);
    void OnAdLeavingApplication(const engine::AdEvent& args);

    // What the video shows in words and pictures, in the player's language.
    static engine::AdTexts Texts();

    // Sets the Yes of the four video questions to ShowRewardAds with their purpose.
    void ConnectMessageBox(MessageBoxManager& box);

    void BindOps() override;
    void OnDestroy() override;

  private:
    void Dispatch(const engine::AdEvent& event);
};

}  // namespace stylist
