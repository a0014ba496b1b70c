/*
 * Simulates rewarded videos with a queue of events timed by a count of Pump calls. Load and Show
 * only queue what will happen, and Pump delivers what is due, so the listener is called from Pump
 * alone. A load must be delivered before Show does anything, and each Show uses up the loaded
 * video.
 */
#include "engine/backends/headless/ScriptedRewardedAds.h"

#include "base/Log.h"

namespace engine {
namespace {

AdEvent Event(AdEventKind kind, std::string message = {}) {
    AdEvent event;
    event.kind = kind;
    event.message = std::move(message);
    return event;
}

}  // namespace

void ScriptedRewardedAds::Initialize(const std::string& appId) {
    m_AppId = appId;
}

// An event is due when m_Pumps reaches the sum stored here: queued after pump 10 with a delay of
// 1, it is delivered by pump 11.
void ScriptedRewardedAds::Queue(std::int64_t afterPumps, AdEvent event) {
    m_Queue.emplace_back(m_Pumps + afterPumps, std::move(event));
}

void ScriptedRewardedAds::Load(const AdRequest& request, const std::string& adUnitId) {
    m_Loads.push_back({request, adUnitId});
    // The call is recorded above even when it is ignored here.
    if (m_Loading || m_Loaded) return;  // one load at a time, as real services do
    m_Loading = true;
    if (loadSucceeds) {
        Queue(1, Event(AdEventKind::Loaded));
    } else {
        Queue(1, Event(AdEventKind::FailedToLoad, "no fill"));
    }
}

void ScriptedRewardedAds::Show() {
    if (!m_Loaded) {
        base::LogDebug("rewarded video: show without a loaded video ignored");
        return;
    }
    m_Loaded = false;
    ++m_Shows;
    // Each event gets its own pump. A show after pump 10 gives Opening at 11, Started at 12,
    // Rewarded at 13 and Closed at 14; leaving the application takes 13 and moves the last two
    // back by one.
    std::int64_t step = 1;
    Queue(step++, Event(AdEventKind::Opening));
    Queue(step++, Event(AdEventKind::Started));
    if (leavesApplication) Queue(step++, Event(AdEventKind::LeavingApplication));
    if (outcome == Outcome::Rewarded) {
        AdEvent reward = Event(AdEventKind::Rewarded);
        reward.rewardType = rewardType;
        reward.rewardAmount = rewardAmount;
        Queue(step++, reward);
    }
    Queue(step, Event(AdEventKind::Closed));
}

void ScriptedRewardedAds::Pump() {
    ++m_Pumps;
    // Take the due events out first: a handler may load or show again.
    std::vector<AdEvent> due;
    // The queue is scanned to the end, since a load made during a show can be due before events
    // queued earlier.
    for (auto it = m_Queue.begin(); it != m_Queue.end();) {
        if (it->first <= m_Pumps) {
            due.push_back(std::move(it->second));
            it = m_Queue.erase(it);
        } else {
            ++it;
        }
    }
    for (const AdEvent& event : due) {
        // State changes before the listener runs, so a handler for Loaded can call Show straight
        // away, and one for FailedToLoad can call Load again.
        if (event.kind == AdEventKind::Loaded) {
            m_Loading = false;
            m_Loaded = true;
        } else if (event.kind == AdEventKind::FailedToLoad) {
            m_Loading = false;
        }
        m_Delivered.push_back(event.kind);
        if (m_Listener) m_Listener(event);
    }
}

}  // namespace engine
