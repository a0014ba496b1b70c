#pragma once
// One job of the job board: picture, title, length, pay, lock, the start or
// collect controls, the reward item and the progress counter. Its widgets are
// set with the layout of the slot template.

#include "engine/core/Component.h"

namespace engine {
class Button;
class Label;
class Node;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace stylist {

class AlbaTable;
class ItemListSlot;

class AlbaSlot : public engine::Component {
    ENGINE_COMPONENT(AlbaSlot)
  public:
    static constexpr int kVideoMultiplier = 3;
    static constexpr int kProgressGoal = 100;
    static constexpr int kDailyLimit = 10;
    static constexpr int kTextIdle = 20002;
    static constexpr int kTextDailyLimit = 123;
    static constexpr int kTextLocked = 124;
    static constexpr int kTextVideoAsk = 126;
    static constexpr int kTextMinutes = 153;  // "{0} min", a job's length

    bool m_isUse = false;
    AlbaTable* m_pALB = nullptr;
    int m_AdsReward = 0;
    float fUpdateTime = 0.0f;

    engine::Sprite* m_ItemImageSprite = nullptr;
    engine::Label* m_TitleLabel = nullptr;
    engine::Label* m_NeedMinLabel = nullptr;
    engine::Label* m_RewardRubyLabel = nullptr;
    engine::Label* m_NormalRewardLabel = nullptr;
    engine::Label* m_AdsRewardLabel = nullptr;
    engine::Node* m_DetailRoot = nullptr;  // the job's length, pay, progress and reward item
    engine::Node* m_LockObj = nullptr;
    engine::Label* m_NeedPointLabel = nullptr;
    engine::Node* m_BtnRoot = nullptr;
    engine::Node* m_AlbaStartRoot = nullptr;
    engine::Label* m_StateLabel = nullptr;
    engine::Button* m_StartBtn = nullptr;  // enabled only while no job runs
    engine::Node* m_AlbaEndRoot = nullptr;
    ItemListSlot* m_RewardItemSlot = nullptr;
    engine::ProgressBar* m_RewardProgressBar = nullptr;
    engine::Label* m_CntLabel = nullptr;

    void SetData(AlbaTable* job);
    // The countdown, once per second for the running job's slot; `dt` is the frame time.
    void UpdateCountdown(float dt);
    void ClickStartAlba();
    void ClickRewardx1();
    void ClickRewardx3();

    void BindOps() override;
    void DeclareFields(engine::FieldBinder& binder) override;
    void Update() override;

  private:
    bool ShowsRunningJob() const;
    void RefreshCountdown();
};

}  // namespace stylist
