#pragma once
// The options window: the music and sound-effect switches, kept in the local
// file "OptionState" and read by the sound player before every sound, and
// the buttons to the nickname and friend-code windows.

#include <array>
#include <string>

#include "client/app/WidgetId.h"
#include "client/options/OptionTypeIndex.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Toggle;
}  // namespace engine

namespace stylist {

class PauseWindow : public engine::Component {
    ENGINE_COMPONENT(PauseWindow)
  public:
    static constexpr int kMainPanelId = 2200;       // the window's panel
    static constexpr int kCloseBtnId = 2201;        // close button
    static constexpr int kSoundToggleId = 2202;     // sound effects switch
    static constexpr int kBGMToggleId = 2203;       // music switch
    static constexpr int kChangeNameBtnId = 2204;   // opens the nickname window
    static constexpr int kRecomFriendBtnId = 2205;  // opens the friend-code window
    static constexpr std::array<WidgetId, 8> kWidgetIds{{
        {kMainPanelId, "panel"},
        {kCloseBtnId, "button"},
        {kSoundToggleId, "toggle"},
        {kSoundToggleId, "button"},
        {kBGMToggleId, "toggle"},
        {kBGMToggleId, "button"},
        {kChangeNameBtnId, "button"},
        {kRecomFriendBtnId, "button"},
    }};

    static constexpr const char* kOptionFileName = "OptionState";

    std::array<int, kOptionCount> m_OptionState{1, 1};
    bool m_InitGUI = false;
    engine::Node* m_MainPanel = nullptr;
    bool m_isVisible = false;
    engine::Toggle* m_SoundToggle = nullptr;
    engine::Toggle* m_BGMToggle = nullptr;

    void InitGUI();
    void OpenWindow();
    void CloseWindow();
    void ClickSound();
    void ClickBgm();
    void ClickChangeName();
    void ClickRecomFriend();
    void ClickContinue();
    // A switch counts as on only when its value is exactly 1.
    bool GetOptionOnOffState(OptionTypeIndex index) const;

    void LoadOptionStateFile();
    void SaveOptionState();
    std::string GetOptionStateString() const;

    void BindOps() override;

  private:
    int& State(OptionTypeIndex index) { return m_OptionState[static_cast<std::size_t>(index)]; }
};

}  // namespace stylist
