#pragma once
// The running job as a scene with its companion: the job's animation, the
// companion's face, name, words and affection, the job's length and pay, and
// a countdown. It only reads the job state and sends nothing.

#include <array>

#include "client/app/WidgetId.h"
#include "engine/core/Component.h"

namespace engine {
class Label;
class Node;
class Slider;
class Sprite;
}  // namespace engine

namespace stylist {

class AlbaTable;

class AlbaPopUpWindow : public engine::Component {
    ENGINE_COMPONENT(AlbaPopUpWindow)
  public:
    static constexpr int kMainPanelId = 2100;        // the pop-up
    static constexpr int kCloseBtnId = 2101;         // close
    static constexpr int kAniRootId = 2102;          // holds the job's animation
    static constexpr int kBoyImageId = 2103;         // the companion's face
    static constexpr int kLovePointSliderId = 2104;  // counter against the companion's maximum
    static constexpr int kBoyNameId = 2105;          // the companion's name
    static constexpr int kAlbaTimeId = 2106;         // "{0}min/"
    static constexpr int kRewardJewelId = 2107;      // the pay
    static constexpr int kBoyTalkId = 2108;          // the companion's words
    static constexpr int kEndAlbaBtnId = 2110;       // shown once the job has ended
    static constexpr int kLeftTimeId = 2111;         // the countdown
    static constexpr int kRewardJewel2Id = 2112;     // the pay, again
    static constexpr std::array<WidgetId, 12> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kAniRootId, "node"},
        {kBoyImageId, "sprite"},
        {kLovePointSliderId, "slider"},
        {kBoyNameId, "label"},
        {kAlbaTimeId, "label"},
        {kRewardJewelId, "label"},
        {kBoyTalkId, "label"},
        {kEndAlbaBtnId, "button"},
        {kLeftTimeId, "label"},
        {kRewardJewel2Id, "label"},
    }};

    bool m_isVisible = false;
    engine::Node* m_MainPanel = nullptr;
    bool m_InitGUI = false;
    AlbaTable* m_pALB = nullptr;
    engine::Node* m_AlbaAniImageRoot = nullptr;
    engine::Sprite* m_BoyImageSprite = nullptr;
    engine::Slider* m_BoyLovePointSlider = nullptr;
    engine::Label* m_BoyNameLabel = nullptr;
    engine::Label* m_AlbaTimeLabel = nullptr;
    engine::Label* m_RewardJewelLabel = nullptr;
    engine::Label* m_BoyTalkLabel = nullptr;
    engine::Node* m_EndAlbaBtnObj = nullptr;
    engine::Label* m_AlbaLeftTimeLabel = nullptr;
    engine::Label* m_RewardJewelLabel2 = nullptr;
    float fUpdateTime = 1.0f;

    void InitGUI();
    // Shows the running job; does nothing while no job runs.
    void OpenWindow();
    void UpdateWindow();
    void CloseWindow();
    void UpdateCountdown(float dt);
    // Collecting happens on the job board; the end button only marks the end.
    void ClickEndAlbaBtn() {}

    void BindOps() override;
    void Update() override;

  private:
    void MakeAnimation();
    void RefreshCountdown();
};

}  // namespace stylist
