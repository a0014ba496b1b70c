#include "client/app/Stage.h"

#include "client/app/Main.h"
#include "client/app/SFXManager.h"
#include "base/Log.h"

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
            Main::CallOp("GoldPanel", "CloseWindow");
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
            Main::CallOp("LoginWindow", "OpenWindow");
            break;
        case GAMEROOMSTATE::SELECTCHAR:
            Main::CallOp("LoginWindow", "CloseWindow");
            co_await engine::WaitForSeconds(kSelectCharDelaySeconds);
            Main::CallOp("SelectCharWindow", "OpenWindow");
            Main::CallOp("GoldPanel", "OpenWindow");
            break;
        case GAMEROOMSTATE::READY:
            Main::CallOp("SelectCharWindow", "CloseWindow");
            break;
        case GAMEROOMSTATE::GOOGLELOGIN:
        case GAMEROOMSTATE::PLAYING:
        case GAMEROOMSTATE::RESULTS:
            break;
    }
}

}  // namespace stylist
