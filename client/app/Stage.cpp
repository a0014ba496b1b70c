/*
 * Runs the game-room state machine as one coroutine that Start launches and that loops for good.
 * SetState stores a state and clears a flag; at the next end of frame the loop sees the cleared
 * flag, sets it and awaits OnceAction for that state. Several states pass control on by calling
 * SetState themselves, as NONE does to reach TITLE, while others rest until outside code calls it.
 */
#include "client/app/Stage.h"

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace stylist {

// Clearing the flag is what triggers the action, so setting the current state again runs its
// action again.
void Stage::SetState(GAMEROOMSTATE state) {
    m_RoomState = state;
    m_StateChangeOnceAction = false;
}

void Stage::Reset() {
    SetState(GAMEROOMSTATE::SELECTCHAR);
}

void Stage::Start() {
    StartStep(StateMachine());
}

engine::Step Stage::StateMachine() {
    for (;;) {
        // After every start action of the frame: the tables are loaded and
        // the music channel exists when the title music plays.
        co_await engine::EndOfFrame{};
        // The flag is set before the action is awaited, because the action may call SetState. NONE
        // sets TITLE, which clears the flag again; setting it afterwards would swallow TITLE's
        // action.
        if (!m_StateChangeOnceAction) {
            m_StateChangeOnceAction = true;
            co_await OnceAction(m_RoomState);
        } else if (m_RoomState == GAMEROOMSTATE::READY) {
            co_await engine::NextFrame{};
            SetState(GAMEROOMSTATE::PLAYING);
        }
    }
}

void Stage::ShowTitlePicture() {
    const LoginWindow* login = Main::m_LoginWindow;
    if (login == nullptr || login->m_MainPanel == nullptr || login->m_isVisible) return;
    const engine::Node* picture = login->m_TitleSprite != nullptr ? &login->m_TitleSprite->node() : nullptr;
    // Only children that are active now are hidden and remembered, so HideTitlePicture doesn't
    // switch on one that was already off.
    for (const auto& child : login->m_MainPanel->Children()) {
        if (child.get() == picture || !child->ActiveSelf()) continue;
        child->SetActive(false);
        m_HiddenTitleControls.push_back(child.get());
    }
    login->m_MainPanel->SetActive(true);
    m_TitlePictureShown = true;
}

void Stage::HideTitlePicture() {
    const LoginWindow* login = Main::m_LoginWindow;
    // A title window reopened during the delay owns its panel again, so the panel then stays on.
    if (m_TitlePictureShown && login != nullptr && login->m_MainPanel != nullptr && !login->m_isVisible) {
        login->m_MainPanel->SetActive(false);
    }
    m_TitlePictureShown = false;
    // The next time the title opens, its controls are there.
    for (engine::Node* control : m_HiddenTitleControls) control->SetActive(true);
    m_HiddenTitleControls.clear();
}

engine::Step Stage::OnceAction(GAMEROOMSTATE state) {
    switch (state) {
        case GAMEROOMSTATE::NONE:
            if (GoldPanel* gold = Main::m_GoldPanel) gold->CloseWindow();
            if (Main::m_SFXManager != nullptr) {
                Main::m_SFXManager->PlaySound(kTitleEffect, false, 1.0f);
                Main::m_SFXManager->PlaySound(kTitleMusic, false, 1.0f);
            }
            SetState(GAMEROOMSTATE::TITLE);
            break;
        case GAMEROOMSTATE::LOGIN:
            if (m_LoginRequest) {
                co_await m_LoginRequest();
            } else {
                base::LogWarning("stage: no server link to sign in with");
            }
            break;
        case GAMEROOMSTATE::TITLE:
            if (LoginWindow* login = Main::m_LoginWindow) login->OpenWindow();
            break;
        case GAMEROOMSTATE::SELECTCHAR: {
            LoginWindow* login = Main::m_LoginWindow;
            // Read before CloseWindow, since ShowTitlePicture does nothing while the window still
            // counts as visible.
            const bool fromTitle = login != nullptr && login->m_isVisible;
            if (login != nullptr) login->CloseWindow();
            if (fromTitle) ShowTitlePicture();
            // The state machine is suspended here too, so a state set during this second is acted
            // on only after the room has opened.
            co_await engine::WaitForSeconds(kSelectCharDelaySeconds);
            if (SelectCharWindow* room = Main::m_SelectCharWindow) room->OpenWindow();
            if (GoldPanel* gold = Main::m_GoldPanel) gold->OpenWindow();
            HideTitlePicture();
            break;
        }
        case GAMEROOMSTATE::READY:
            if (SelectCharWindow* room = Main::m_SelectCharWindow) room->CloseWindow();
            break;
        case GAMEROOMSTATE::GOOGLELOGIN:
        case GAMEROOMSTATE::PLAYING:
        case GAMEROOMSTATE::RESULTS:
            break;
    }
}

}  // namespace stylist
