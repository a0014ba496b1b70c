#pragma once
// The desktop's rewarded-video service: a local full-screen "video" over the
// game, a short advertisement of the game itself (its heroine on a stage,
// three looks, the contest, an end card) with a countdown and a close
// button; at the end an OK closes it too. The reward is earned only by
// watching to the end; closing early pays nothing.
// Events are queued and handed to the listener in Pump, on the loop.

#include <deque>
#include <functional>
#include <string>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlOverlay.h"
#include "engine/platform/RewardedAds.h"

namespace engine {

class SdlRewardedAds final : public RewardedAds, public SdlOverlay, public SdlInputOverlay {
  public:
    struct Options {
        double videoSeconds = 5.0;
        double loadSeconds = 0.3;
        std::string rewardType = "reward";
        double rewardAmount = 1.0;
    };
    // `now`: seconds on a steady clock (defaults to SDL's tick counter).
    explicit SdlRewardedAds(Options options, std::function<double()> now = {});
    SdlRewardedAds() : SdlRewardedAds(Options{}) {}

    void Initialize(const std::string& appId) override;
    void SetListener(Listener listener) override { m_Listener = std::move(listener); }
    void Load(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return m_State == State::Loaded; }
    void Show() override;
    void Pump() override;
    void SetTexts(const AdTexts& texts) override { m_Texts = texts; }
    const AdTexts& Texts() const { return m_Texts; }

    bool Visible() const override { return m_State == State::Showing; }
    void Draw(SdlCanvas& canvas) override;
    bool CapturesInput() const override { return Visible(); }
    void OnPointer(const PointerEvent& event) override;

    // The close button, in design space; always there.
    static Rect CloseButton();
    // The OK button of the end card, shown (and pressable) once the video has played.
    static Rect OkButton();
    bool Finished() const;
    double SecondsLeft() const;
    const AdRequest& LastRequest() const { return m_Request; }

  private:
    enum class State { None, Loading, Loaded, Showing };
    void Raise(AdEventKind kind, std::string message = {});
    void Close();
    void DrawCaption(SdlCanvas& canvas, std::size_t scene, float alpha);

    Options m_Options;
    std::function<double()> m_Now;
    Listener m_Listener;
    State m_State = State::None;
    double m_LoadStarted = 0.0;
    double m_ShowStarted = 0.0;
    bool m_Rewarded = false;
    bool m_PressedClose = false;  // a press began on the x or the OK
    bool m_PressedOk = false;
    AdRequest m_Request;
    AdTexts m_Texts;
    std::deque<AdEvent> m_Events;
};

}  // namespace engine
