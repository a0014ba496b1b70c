// One frame of the town (update and draw, software renderer, no display)
// with 30 and with 200 other players in the town's answers: the client shows
// the 30 nearest, so the frame stays the same as the town grows. The 30 near
// the player walk as in play: every 5 seconds of frames a new answer gives
// them new targets in view.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "base/Log.h"
#include "bench/support/SdlBenchGame.h"
#include "client/app/Main.h"
#include "client/net/UserData.h"
#include "client/town/LobbyCharManager.h"
#include "client/town/LobbyCharSlot2.h"
#include "client/town/TownWindow.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/App.h"
#include "protocol/Answer.h"

namespace {

constexpr int kFramesPerReport = 150;
constexpr int kWalkers = 30;
const char* const kCostumes[] = {
    "0,-1,-1,101,-1,153,-1,-1,351,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1",
    "0,-1,152,-1,203,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1",
    "0,-1,-1,-1,-1,252,-1,-1,352,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1",
};

struct Game : bench::SdlBenchGame {
    std::mt19937 random{5};

    bool Start() {
        if (!Open("bench-town")) return false;
        if (stylist::Main::m_TownWindow == nullptr || stylist::Main::m_LobbyCharManager == nullptr)
            return false;
        stylist::Main::m_UserData->m_RecomCode = 1;
        // No server here: no ranking fetch, and the reports that fall due go
        // nowhere (the answers come from the benchmark instead).
        stylist::Main::m_TownWindow->m_isFirstOpen = false;
        stylist::Main::m_TownWindow->OpenWindow();
        app->RunFrames(30);
        return true;
    }

    // An answer listing `players` others: the first 30 walk about in view of
    // the player's avatar, the rest of the town stands farther along the street.
    void Answer(int players) {
        stylist::LobbyCharManager& lobby = *stylist::Main::m_LobbyCharManager;
        const float x = lobby.m_MyLobbyChar->Position().x;
        std::uniform_real_distribution<float> near(x - 300.0f, x + 300.0f);
        std::uniform_real_distribution<float> far(x + 700.0f, x + 3000.0f);
        std::uniform_real_distribution<float> ys(-340.0f, 20.0f);
        protocol::PayloadBuilder payload;
        for (int id = 2; id < 2 + players; ++id) {
            const float at = id < 2 + kWalkers ? near(random) : far(random);
            payload.Record({std::to_string(id), "Player" + std::to_string(id), std::to_string(at),
                            std::to_string(ys(random)), kCostumes[id % 3], "", "0", "1700000000"});
        }
        lobby.RES_reportmypos("1", payload.Text());
        lobby.m_fReportMyPosUpdateTime = 1e9f;
    }

    int Shown() const {
        int shown = 0;
        for (const stylist::LobbyCharSlot2* slot : stylist::Main::m_LobbyCharManager->m_OtherCharList)
            shown += slot->m_isUse ? 1 : 0;
        return shown;
    }
};

Game& TheGame() {
    return bench::Started<Game>("bench_town_frame: the town");
}

void BM_TownFrame(benchmark::State& state) {
    Game& game = TheGame();
    const int players = static_cast<int>(state.range(0));
    game.Answer(players);
    game.app->RunFrames(kFramesPerReport);  // figures built, everyone walked in
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerReport == 0) game.Answer(players);
        game.app->Tick(engine::App::kFixedFrameTime);
    }
    state.counters["avatars_shown"] = game.Shown();
    state.counters["draw_commands"] = static_cast<double>(game.renderer->LastDrawList().Commands().size());
}
BENCHMARK(BM_TownFrame)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("STYLIST_RENDERER", "software", 0);
    base::SetLogLevel(base::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
