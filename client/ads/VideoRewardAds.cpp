/*
 * Plays a rewarded video for one of four purposes and pays the matching reward once the service
 * reports it as earned. Start takes the ids from the settings, subscribes to the service and
 * requests the first video. A Yes in a message box reaches ShowRewardAds, which keeps the purpose
 * in m_AdsType and shows the video. The service's events come back through Dispatch, where
 * OnAdRewarded reads m_AdsType to choose the payout and OnAdClosed requests the next video. The
 * payout callbacks must be set before a reward arrives.
 */
#include "client/ads/VideoRewardAds.h"

#include "base/Log.h"
#include "client/app/ClientSettings.h"
#include "client/app/GameMessageType.h"
#include "client/app/GameTexts.h"
#include "client/app/Main.h"
#include "client/app/MessageBoxManager.h"
#include "client/net/LoginWindow.h"
#include "client/net/UserData.h"
#include "engine/core/App.h"
#include "engine/platform/RewardedAds.h"

namespace stylist {

// The message box is looked up when InitGUI runs, so it has to exist by then; without one the four
// questions stay unconnected.
void VideoRewardAds::BindOps() {
    ops.On("InitGUI", [this] {
        if (Main::m_MessageBoxManager != nullptr) ConnectMessageBox(*Main::m_MessageBoxManager);
    });
}

void VideoRewardAds::Start() {
    if (const ClientSettings* settings = Main::m_ClientSettings) {
        appId = settings->AdsAppId();
        isTest = settings->AdsTestMode();
        m_SampleUnitId = settings->AdsSampleUnitId();
        m_LiveUnitId = settings->AdsLiveUnitId();
        m_TestDeviceId = settings->AdsTestDeviceId();
    }
    // The component's own app comes first, and the one Main holds is the fallback.
    engine::App* app = GetApp() != nullptr ? GetApp() : Main::m_App;
    ad = app != nullptr ? app->GetPlatform().ads.get() : nullptr;
    // A null ad is a lasting state, not an error: LoadAd then returns at once and ShowRewardAds
    // answers with the no-video text.
    if (ad == nullptr) {
        base::LogInfo("rewarded video: this platform has no advertising service");
        return;
    }
    ad->Initialize(appId);
    // The service hands its events over in Pump, on the loop, so the handlers
    // may start requests and open windows directly.
    ad->SetListener([this](const engine::AdEvent& event) { Dispatch(event); });
    // Comes after SetListener so that the outcome of this first load reaches Dispatch.
    LoadAd();
}

void VideoRewardAds::OnDestroy() {
    // The listener captures this component, so it is replaced with an empty one before the
    // component goes away.
    if (ad != nullptr) ad->SetListener({});
    ad = nullptr;
}

void VideoRewardAds::Dispatch(const engine::AdEvent& event) {
    switch (event.kind) {
        case engine::AdEventKind::Loaded:
            OnAdLoaded(event);
            break;
        case engine::AdEventKind::FailedToLoad:
            OnAdFailedToLoad(event);
            break;
        case engine::AdEventKind::Opening:
            OnAdOpening(event);
            break;
        case engine::AdEventKind::Started:
            OnAdStarted(event);
            break;
        case engine::AdEventKind::Rewarded:
            OnAdRewarded(event);
            break;
        case engine::AdEventKind::Closed:
            OnAdClosed(event);
            break;
        case engine::AdEventKind::LeavingApplication:
            OnAdLeavingApplication(event);
            break;
    }
}

void VideoRewardAds::LoadAd() {
    if (ad == nullptr) return;
    // Missing user data counts as Korean, here and in Texts, so the request and the video's words
    // agree.
    const int language =
        Main::m_UserData != nullptr ? Main::m_UserData->m_SelectedLanguageIndex : UserData::kKorean;
    engine::AdRequest request;
    if (language == UserData::kKorean) {
        request.testDevices = {engine::kAdsSimulatorDevice, m_TestDeviceId};
    } else {
        request.childDirected = true;
    }
    ad->Load(request, isTest ? m_SampleUnitId : m_LiveUnitId);
}

engine::AdTexts VideoRewardAds::Texts() {
    engine::AdTexts texts;
    texts.countdown = GameText(kCountdownTextCode);
    texts.earned = GameText(kEarnedTextCode);
    texts.ok = GameText(kOkTextCode);
    // Captions keep the order of kCaptionTextCodes, from 20492 for the first to 20495 for the
    // last.
    for (int code : kCaptionTextCodes) texts.captions.push_back(GameText(code));
    // The end card is the title picture in the player's language.
    const bool korean =
        Main::m_UserData == nullptr || Main::m_UserData->m_SelectedLanguageIndex == UserData::kKorean;
    texts.endPicture = korean ? LoginWindow::kTitleKor : LoginWindow::kTitleEng;
    return texts;
}

bool VideoRewardAds::isRewardAdsLoaded() const {
    return ad != nullptr && ad->IsLoaded();
}

void VideoRewardAds::ShowRewardAds(AdsType _AdsType) {
    // Stored before the video starts because the reward event is not read for a purpose;
    // OnAdRewarded pays for the value set last.
    m_AdsType = _AdsType;
    if (isRewardAdsLoaded()) {
        base::LogDebug("View Ad");
        // The video's own lines speak the language the player has now.
        ad->SetTexts(Texts());
        ad->Show();
        return;
    }
    // No video is ready, so one is requested for a later attempt. It does not play by itself when
    // it arrives, since OnAdLoaded just logs; the player has to ask again.
    LoadAd();
    QueueMessage(GameText(kNoVideoTextCode));
}

void VideoRewardAds::OnAdLoaded(const engine::AdEvent&) {
    base::LogDebug("OnAdLoaded");
}

void VideoRewardAds::OnAdFailedToLoad(const engine::AdEvent& args) {
    base::LogDebug("OnAdFailedToLoad ", args.message);
}

void VideoRewardAds::OnAdOpening(const engine::AdEvent&) {
    base::LogDebug("OnAdOpening");
}

void VideoRewardAds::OnAdStarted(const engine::AdEvent&) {
    base::LogDebug("OnAdStarted");
}

void VideoRewardAds::OnAdRewarded(const engine::AdEvent&) {
    base::LogDebug("OnAdRewarded");
    // Calling an empty std::function throws, so an unset payout is logged instead. The step is
    // started on this component, which therefore has to outlive the request.
    auto run = [this](const std::function<engine::Step()>& request, const char* what) {
        if (!request) {
            base::LogWarning("rewarded video: nothing pays the ", what, " reward");
            return;
        }
        StartStep(request());
    };
    switch (m_AdsType) {
        case AdsType::AlbaReward:
            run(m_OnAlbaReward, "job");
            break;
        case AdsType::LobbyReward:
            run(m_OnLobbyReward, "dressing-room");
            break;
        case AdsType::BuyItem:
            run(m_OnBuyItem, "item unlock");
            break;
        case AdsType::VoteAds:
            // This callback returns no step, so it is called directly and not through run.
            if (m_OnVoteAds) {
                m_OnVoteAds();
            } else {
                base::LogWarning("rewarded video: nothing opens the contest for the extra vote");
            }
            break;
    }
}

void VideoRewardAds::OnAdClosed(const engine::AdEvent&) {
    base::LogDebug("OnAdClosed");
    // Requested on closing, whether or not a reward was earned, so that the next ShowRewardAds can
    // find a video ready.
    LoadAd();
}

void VideoRewardAds::OnAdLeavingApplication(const engine::AdEvent&) {
    base::LogDebug("OnAdLeavingApplication");
}

void VideoRewardAds::ConnectMessageBox(MessageBoxManager& box) {
    box.SetYesAction(GameMessageType::AlbaAdsX2Reward, [this] { ShowRewardAds(AdsType::AlbaReward); });
    box.SetYesAction(GameMessageType::ShowRewardAds, [this] { ShowRewardAds(AdsType::LobbyReward); });
    box.SetYesAction(GameMessageType::BuyItemAds, [this] { ShowRewardAds(AdsType::BuyItem); });
    box.SetYesAction(GameMessageType::VoteAds, [this] { ShowRewardAds(AdsType::VoteAds); });
}

}  // namespace stylist
