#pragma once
// The game-room state machine: one step for the whole run that acts on the
// current state once per frame, at the end of the frame. Windows change the
// state from outside with SetState.

#include <functional>
#include <vector>

#include "client/app/GAMEROOMSTATE.h"
#include "engine/core/Component.h"
#include "engine/core/Step.h"

namespace engine {
class Node;
}

namespace stylist {

class Stage : public engine::Component {
    ENGINE_COMPONENT(Stage)
  public:
    static constexpr float kSelectCharDelaySeconds = 1.0f;
    static constexpr const char* kTitleEffect = "DM-CGS-01";
    static constexpr const char* kTitleMusic = "Casual Theme #5";

    GAMEROOMSTATE m_RoomState = GAMEROOMSTATE::NONE;
    bool m_StateChangeOnceAction = false;

    // The sign-in request step, which LOGIN starts and waits for. The server
    // link sets it when it exists; without it LOGIN logs and waits for a new state.
    std::function<engine::Step()> m_LoginRequest;

    void SetState(GAMEROOMSTATE state);
    GAMEROOMSTATE GetState() const { return m_RoomState; }
    void Reset();

    void Start() override;

  private:
    engine::Step StateMachine();
    engine::Step OnceAction(GAMEROOMSTATE state);
    // Between sign-in and the dressing room the closed title window's
    // picture stays on screen, without its controls (no dark screen between).
    void ShowTitlePicture();
    void HideTitlePicture();

    std::vector<engine::Node*> m_HiddenTitleControls;
    bool m_TitlePictureShown = false;
};

}  // namespace stylist
