#pragma once
// A rewarded-video service that plays no video: a load succeeds or fails as
// configured, and a shown video opens, starts, rewards (or is closed early)
// and closes, one event per frame from the next frame on. Every call is
// recorded for tests.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/RewardedAds.h"

namespace engine {

class ScriptedRewardedAds final : public RewardedAds {
  public:
    enum class Outcome { Rewarded, ClosedEarly };

    struct LoadCall {
        AdRequest request;
        std::string adUnitId;
    };

    // Configuration, changeable at any time.
    bool loadSucceeds = true;
    Outcome outcome = Outcome::Rewarded;
    bool leavesApplication = false;  // raise "left application" after the video starts
    std::string rewardType = "coins";
    double rewardAmount = 1.0;

    void Initialize(const std::string& appId) override;
    void SetListener(Listener listener) override { m_Listener = std::move(listener); }
    void Load(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return m_Loaded; }
    void Show() override;
    void Pump() override;
    void SetTexts(const AdTexts& texts) override { m_Texts = texts; }

    // Records.
    const AdTexts& Texts() const { return m_Texts; }
    const std::string& AppId() const { return m_AppId; }
    const std::vector<LoadCall>& Loads() const { return m_Loads; }
    int ShowCount() const { return m_Shows; }
    const std::vector<AdEventKind>& Delivered() const { return m_Delivered; }

  private:
    void Queue(std::int64_t afterPumps, AdEvent event);

    Listener m_Listener;
    std::string m_AppId;
    AdTexts m_Texts;
    bool m_Loaded = false;
    bool m_Loading = false;
    int m_Shows = 0;
    std::int64_t m_Pumps = 0;
    std::vector<LoadCall> m_Loads;
    std::vector<AdEventKind> m_Delivered;
    std::deque<std::pair<std::int64_t, AdEvent>> m_Queue;
};

}  // namespace engine
