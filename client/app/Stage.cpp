#include "client/app/Stage.h"

#include "base/Log.h"
#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "client/dressroom/SelectCharWindow.h"
#include "client/net/GoldPanel.h"
#include "client/net/LoginWindow.h"

namespace stylist {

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
        if (!m_StateChangeOnceAction) {
            m_StateChangeOnceAction = true;
            co_await OnceAction(m_RoomState);
        } else if (m_RoomState == GAMEROOMSTATE::READY) {
            co_await engine::NextFrame{};
            SetState(GAMEROOMSTATE::PLAYING);
        }
    }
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
        case GAMEROOMSTATE::SELECTCHAR:
            if (LoginWindow* login = Main::m_LoginWindow) login->CloseWindow();
            co_await engine::WaitForSeconds(kSelectCharDelaySeconds);
            if (SelectCharWindow* room = Main::m_SelectCharWindow) room->OpenWindow();
            if (GoldPanel* gold = Main::m_GoldPanel) gold->OpenWindow();
            break;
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
