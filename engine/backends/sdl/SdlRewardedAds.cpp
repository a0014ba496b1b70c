/*
 * Plays a pretend rewarded video as a small state machine: a load timer leads to Loaded, Show
 * starts a second timer, and closing returns to None. Load, Show and OnPointer change the state
 * and queue events, while Pump compares the timers with the clock and hands the queue to the
 * listener. Nothing advances on its own, so Pump has to be called regularly. Draw computes its
 * picture from the time since Show and keeps no animation state.
 */
#include "engine/backends/sdl/SdlRewardedAds.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/Log.h"
#include "engine/backends/sdl/SdlCanvas.h"
#include "engine/core/Format.h"

namespace engine {

SdlRewardedAds::SdlRewardedAds(Options options, std::function<double()> now)
    : m_Options(std::move(options)), m_Now(std::move(now)) {
    // Ticks are milliseconds, so 1500 ticks read as 1.5 seconds.
    if (!m_Now) m_Now = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
}

void SdlRewardedAds::Initialize(const std::string& appId) {
    base::LogDebug("ads: started for application ", appId);
}

// Only queues: the listener runs from Pump, so raising an event in the middle of a state change
// cannot re-enter this class.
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
    // A refused load leaves the state alone, so the running video carries on.
    if (m_State == State::Showing) {
        Raise(AdEventKind::FailedToLoad, "a video is showing");
        return;
    }
    if (m_State == State::Loaded) return;  // still holds one
    base::LogDebug("ads: loading for unit ", adUnitId);
    // A second Load while one is pending also gets here: it replaces the request and restarts the
    // wait, and one Loaded event answers both.
    m_Request = request;
    m_State = State::Loading;
    m_LoadStarted = m_Now();
}

void SdlRewardedAds::Show() {
    if (m_State != State::Loaded) {
        base::LogDebug("ads: show without a loaded video");
        return;
    }
    // The flags belong to one showing and are reset before its first events are queued.
    m_State = State::Showing;
    m_ShowStarted = m_Now();
    m_Rewarded = false;
    m_PressedClose = false;
    m_PressedOk = false;
    Raise(AdEventKind::Opening);
    Raise(AdEventKind::Started);
}

double SdlRewardedAds::SecondsLeft() const {
    if (m_State != State::Showing) return 0.0;
    // With a 5 second video, 3.2 seconds in leaves 1.8; 6 seconds in would give -1 and is held at
    // 0.
    return std::max(0.0, m_Options.videoSeconds - (m_Now() - m_ShowStarted));
}

// Leaving Showing also ends the reward check in Pump, so a video closed early queues Closed
// without Rewarded. The next Show needs a new Load.
void SdlRewardedAds::Close() {
    m_State = State::None;
    Raise(AdEventKind::Closed);
}

void SdlRewardedAds::Pump() {
    const double now = m_Now();
    // With loadSeconds at 0.3 and a load begun at 10.0, a Pump at 10.2 still waits and one at 10.4
    // queues Loaded, which goes out in that same call.
    if (m_State == State::Loading && now - m_LoadStarted >= m_Options.loadSeconds) {
        m_State = State::Loaded;
        Raise(AdEventKind::Loaded);
    }
    if (m_State == State::Showing && !m_Rewarded && SecondsLeft() <= 0.0) {
        // The state stays Showing until the video is closed, so without this flag each later Pump
        // would pay again.
        m_Rewarded = true;  // once per shown video
        Raise(AdEventKind::Rewarded);
    }
    // The listener may load or show again: take the events delivered so far first.
    std::deque<AdEvent> events;
    // Events raised by the listener land in the emptied member queue and wait for the next Pump,
    // so the loop below never sees its container change.
    events.swap(m_Events);
    for (const AdEvent& event : events) {
        // Without a listener the events are dropped, not kept for a later one.
        if (m_Listener) m_Listener(event);
    }
}

Rect SdlRewardedAds::CloseButton() {
    // Design space has its origin at the centre with y upwards. The centre lies 50 units in from
    // the right and top edges, which leaves 14 units beside the 72 unit button.
    return Rect{{kDesignWidth * 0.5f - 50.0f, kDesignHeight * 0.5f - 50.0f}, {72.0f, 72.0f}};
}

Rect SdlRewardedAds::OkButton() {
    return Rect{{0.0f, -330.0f}, {240.0f, 90.0f}};
}

bool SdlRewardedAds::Finished() const {
    // The state test is needed because SecondsLeft also returns 0 when nothing is showing.
    return m_State == State::Showing && SecondsLeft() <= 0.0;
}

void SdlRewardedAds::OnPointer(const PointerEvent& event) {
    if (m_State != State::Showing) return;
    // Once the video has played, its OK closes it as well as the x.
    const bool onOk = Finished() && OkButton().Contains(event.design);
    // The x and the OK act as one target: a press begun on one and released on the other still
    // closes.
    const bool inside = CloseButton().Contains(event.design) || onOk;
    if (event.kind == PointerEvent::Kind::Down) {
        m_PressedClose = inside;
        // Only selects the pressed picture in Draw; m_PressedClose decides about closing.
        m_PressedOk = onOk;
    }
    if (event.kind == PointerEvent::Kind::Up) {
        if (m_PressedClose && inside) Close();
        m_PressedClose = false;
        m_PressedOk = false;
    }
}

namespace {

constexpr Color kWhite{1, 1, 1, 1};

// 0 before `from`, 1 after `to`, linear between.
float Phase(double t, double from, double to) {
    // An empty or reversed range becomes a step, which also avoids dividing by zero.
    if (to <= from) return t >= to ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp((t - from) / (to - from), 0.0, 1.0));
}

// Overshoots a little before it settles, for things that pop in.
float EaseOutBack(float x) {
    // Runs from about 0 to 1 but passes 1 on the way: x = 0.5 gives about 1.09.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = x - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

Color Faded(Color color, float alpha) {
    // The clamp matters for alphas taken from EaseOutBack, which can exceed 1.
    color.a *= std::clamp(alpha, 0.0f, 1.0f);
    return color;
}

}  // namespace

void SdlRewardedAds::DrawCaption(SdlCanvas& canvas, std::size_t scene, float alpha) {
    // Captions are optional: a missing or empty one draws no plate either.
    if (scene >= m_Texts.captions.size() || m_Texts.captions[scene].empty() || alpha <= 0.0f) return;
    const Rect plate{{0.0f, -250.0f}, {580.0f, 96.0f}};
    canvas.FillRect(plate, {0.16f, 0.08f, 0.2f, 0.72f * alpha});
    canvas.DrawText(plate, {{m_Texts.captions[scene], kWhite}}, 30, TextAlign::Center, alpha, 540.0f);
}

void SdlRewardedAds::Draw(SdlCanvas& canvas) {
    // The lower bound keeps the division below valid for a zero length.
    const double length = std::max(0.1, m_Options.videoSeconds);
    const double elapsed = m_Now() - m_ShowStarted;
    // Where the video stands, 0 to 1; four scenes, then the end card.
    const double t = std::clamp(elapsed / length, 0.0, 1.0);
    const bool finished = SecondsLeft() <= 0.0;
    const Rect screen{{0, 0}, {kDesignWidth, kDesignHeight}};
    canvas.FillRect(screen, {0.08f, 0.06f, 0.15f, 1.0f});

    if (finished && !m_Texts.endPicture.empty()) {
        canvas.DrawSprite(screen, m_Texts.endPicture, kWhite);
    } else if (finished) {
        canvas.DrawSprite({{0, -40}, {480, 720}}, "ad_heroine_3", kWhite);
    } else {
        canvas.DrawSprite(screen, "ad_stage", kWhite);
        // Uses seconds rather than t, so the sparkles turn at the same speed whatever the video
        // length.
        const float spin = static_cast<float>(elapsed);
        if (t < 0.25) {
            // Scene 1: she steps into the light and wonders what to wear.
            const float in = Phase(t, 0.0, 0.12);
            // Slides up from y = -340 to -40 while fading in.
            canvas.DrawSprite({{0, -40 - 300 * (1 - in)}, {480, 720}}, "ad_heroine_plain", Faded(kWhite, in));
            const float bubble = EaseOutBack(Phase(t, 0.08, 0.18));
            if (bubble > 0)
                canvas.DrawSprite({{170, 250}, {200 * bubble, 200 * bubble}}, "ad_thought", kWhite);
            DrawCaption(canvas, 0, Phase(t, 0.02, 0.08));
        } else if (t < 0.6) {
            // Scene 2: a look a beat, sparkles where each new one lands.
            const double local = (t - 0.25) / 0.35;
            // At t = 0.425 local is 0.5, so local * 3 is 1.5: look 1, half way through its beat.
            // The min keeps rounding at the scene's end from asking for a fourth look.
            const int look = std::min(2, static_cast<int>(local * 3.0));
            const float pop = EaseOutBack(Phase(local * 3.0 - look, 0.0, 0.35));
            const float size = 0.9f + 0.1f * pop;
            canvas.DrawSprite({{0, -40}, {480 * size, 720 * size}}, "ad_heroine_" + std::to_string(look + 1),
                              kWhite);
            for (int i = 0; i < 6; ++i) {
                const double angle = spin * 2.0 + i * (std::numbers::pi / 3.0);
                // The ring starts at radius 210 and closes to 170 as the look settles.
                const float r = 170.0f + 40.0f * (1.0f - pop);
                const float s = 64.0f * (0.7f + 0.3f * static_cast<float>(std::sin(spin * 6.0 + i)));
                canvas.DrawSprite(
                    {{r * static_cast<float>(std::cos(angle)), 40 + r * static_cast<float>(std::sin(angle))},
                     {s, s}},
                    "ad_sparkle", Faded(kWhite, 0.75f + 0.25f * (1.0f - pop)));
            }
            DrawCaption(canvas, 1, 1.0f);
        } else {
            // Scene 3: the contest stage; hearts rise and the crown comes down.
            canvas.DrawSprite({{0, -40}, {480, 720}}, "ad_heroine_3", kWhite);
            for (int i = 0; i < 7; ++i) {
                // The 0.37 offsets spread the hearts over the climb. Each has faded out by the
                // top, which hides its jump back to the bottom.
                const double rise = std::fmod(elapsed * 0.9 + i * 0.37, 1.0);
                const float x = -250.0f + 83.0f * i + 20.0f * static_cast<float>(std::sin(elapsed * 3 + i));
                const float y = -300.0f + 700.0f * static_cast<float>(rise);
                canvas.DrawSprite({{x, y}, {60, 55}}, "ad_heart",
                                  Faded(kWhite, 1.0f - static_cast<float>(rise)));
            }
            const float drop = EaseOutBack(Phase(t, 0.66, 0.82));
            canvas.DrawSprite({{0, 430 - 150 * drop}, {140, 98}}, "ad_crown", Faded(kWhite, drop));
            DrawCaption(canvas, 2, Phase(t, 0.6, 0.66));
        }
    }

    // Rounded up, so 0.2 seconds left still shows 1 and the earned text waits for the real end.
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    const std::string line = left > 0 ? Format(m_Texts.countdown, left) : m_Texts.earned;
    const Rect top{{-40, 430}, {440, 52}};
    canvas.FillRect(top, {0.1f, 0.06f, 0.14f, 0.6f});
    canvas.DrawText(top, {{line, kWhite}}, 26, TextAlign::Center, 1.0f);
    if (finished) {
        // The end card: its caption, and the OK that closes the video.
        const std::size_t last = m_Texts.captions.empty() ? 0 : m_Texts.captions.size() - 1;
        // The first three captions belong to the scenes, so only a fourth or later one is an end
        // card caption.
        if (m_Texts.captions.size() > 3) DrawCaption(canvas, last, 1.0f);
        const Rect ok = OkButton();
        canvas.DrawSprite(ok, m_PressedOk ? "ad_ok_pressed" : "ad_ok", kWhite);
        canvas.DrawText(ok, {{m_Texts.ok, {0.45f, 0.25f, 0.05f, 1.0f}}}, 34, TextAlign::Center, 1.0f);
    }
    // Drawn last so that no scene or end card covers it.
    const Rect close = CloseButton();
    canvas.DrawSprite(close, "btn_close", kWhite);
}

}  // namespace engine
