#include "engine/backends/sdl/SdlRewardedAds.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Log.h"
#include "engine/backends/sdl/SdlCanvas.h"
#include "engine/core/Format.h"

namespace engine {

SdlRewardedAds::SdlRewardedAds(Options options, std::function<double()> now)
    : m_Options(std::move(options)), m_Now(std::move(now)) {
    if (!m_Now) m_Now = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
}

void SdlRewardedAds::Initialize(const std::string& appId) {
    base::LogDebug("ads: started for application ", appId);
}

void SdlRewardedAds::Raise(AdEventKind kind, std::string message) {
    AdEvent event;
    event.kind = kind;
    event.message = std::move(message);
    if (kind == AdEventKind::Rewarded) {
        event.rewardType = m_Options.rewardType;
        event.rewardAmount = m_Options.rewardAmount;
    }
    m_Events.push_back(std::move(event));
}

void SdlRewardedAds::Load(const AdRequest& request, const std::string& adUnitId) {
    if (m_State == State::Showing) {
        Raise(AdEventKind::FailedToLoad, "a video is showing");
        return;
    }
    if (m_State == State::Loaded) return;  // still holds one
    base::LogDebug("ads: loading for unit ", adUnitId);
    m_Request = request;
    m_State = State::Loading;
    m_LoadStarted = m_Now();
}

void SdlRewardedAds::Show() {
    if (m_State != State::Loaded) {
        base::LogDebug("ads: show without a loaded video");
        return;
    }
    m_State = State::Showing;
    m_ShowStarted = m_Now();
    m_Rewarded = false;
    m_PressedClose = false;
    Raise(AdEventKind::Opening);
    Raise(AdEventKind::Started);
}

double SdlRewardedAds::SecondsLeft() const {
    if (m_State != State::Showing) return 0.0;
    return std::max(0.0, m_Options.videoSeconds - (m_Now() - m_ShowStarted));
}

void SdlRewardedAds::Close() {
    m_State = State::None;
    Raise(AdEventKind::Closed);
}

void SdlRewardedAds::Pump() {
    const double now = m_Now();
    if (m_State == State::Loading && now - m_LoadStarted >= m_Options.loadSeconds) {
        m_State = State::Loaded;
        Raise(AdEventKind::Loaded);
    }
    if (m_State == State::Showing && !m_Rewarded && SecondsLeft() <= 0.0) {
        m_Rewarded = true;  // once per shown video
        Raise(AdEventKind::Rewarded);
    }
    // The listener may load or show again: take the events delivered so far first.
    std::deque<AdEvent> events;
    events.swap(m_Events);
    for (const AdEvent& event : events) {
        if (m_Listener) m_Listener(event);
    }
}

Rect SdlRewardedAds::CloseButton() {
    return Rect{{kDesignWidth * 0.5f - 50.0f, kDesignHeight * 0.5f - 50.0f}, {72.0f, 72.0f}};
}

void SdlRewardedAds::OnPointer(const PointerEvent& event) {
    if (m_State != State::Showing) return;
    const bool inside = CloseButton().Contains(event.design);
    if (event.kind == PointerEvent::Kind::Down) m_PressedClose = inside;
    if (event.kind == PointerEvent::Kind::Up) {
        if (m_PressedClose && inside) Close();
        m_PressedClose = false;
    }
}

void SdlRewardedAds::Draw(SdlCanvas& canvas) {
    const double elapsed = m_Now() - m_ShowStarted;
    canvas.FillRect({{0, 0}, {kDesignWidth, kDesignHeight}}, {0.05f, 0.04f, 0.08f, 0.96f});
    // The "video": coloured blocks that circle the middle.
    for (int i = 0; i < 6; ++i) {
        const double angle = elapsed * 1.6 + i * (std::numbers::pi / 3.0);
        const float x = static_cast<float>(std::cos(angle) * 150.0);
        const float y = static_cast<float>(std::sin(angle) * 150.0) + 40.0f;
        const float size = 60.0f + 20.0f * static_cast<float>(std::sin(elapsed * 3.0 + i));
        const Color color{0.4f + 0.1f * i, 0.9f - 0.12f * i, 0.6f + 0.06f * i, 0.9f};
        canvas.FillRect({{x, y}, {size, size}}, color);
    }
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    const Color white{1, 1, 1, 1};
    const std::string caption = left > 0 ? std::to_string(left) : "OK";
    canvas.DrawText({{0, -260}, {400, 120}}, {{caption, white}}, 96, TextAlign::Center, 1.0f);
    const std::string line = left > 0 ? Format(m_Texts.countdown, left) : m_Texts.earned;
    canvas.DrawText({{0, -360}, {600, 60}}, {{line, white}}, 32, TextAlign::Center, 1.0f);
    const Rect close = CloseButton();
    canvas.FillRect(close, {1, 1, 1, 0.25f});
    canvas.DrawText(close, {{"X", white}}, 44, TextAlign::Center, 1.0f);
}

}  // namespace engine
