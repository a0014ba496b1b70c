// One frame (update and draw) of the dressing room with a full outfit, on
// the software renderer without a display: drawn whole every frame (the
// baseline, as every frame was drawn before frames were drawn on change),
// at rest, and with a sparkling effect (a sprite that moves and fades every
// frame) over the outfit; each beside the whole frame measured in the same
// run. And the texts rendered in a frame in which nothing changed (the goal
// is none).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "base/Log.h"
#include "bench/support/SdlBenchGame.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/dressroom/DeckInfo.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace {

struct Game : bench::SdlBenchGame {
    bool Start() {
        if (!Open("bench-frame")) return false;
        stylist::SelectCharWindow* room = stylist::Main::m_SelectCharWindow;
        if (room == nullptr) return false;
        // No server here: the first opening's mail request would keep the
        // loading panel over the room, and the frame would measure that.
        room->m_FirstOpen = false;
        room->OpenWindow();
        room->SetChar(FullOutfit());
        // The effect, hidden until a benchmark shows it.
        engine::Node& sparkle = scene->UiRoot()->AddChild("BenchSparkle");
        effect = &sparkle.AddComponent<engine::Sprite>();
        effect->m_SpriteName = "spinner";
        effect->m_Size = {96, 96};
        effect->m_Depth = 50;
        sparkle.SetActive(false);
        app->RunFrames(30);  // tweens settle, every texture is made
        return true;
    }

    // One step of the effect: round a small circle over the outfit, fading in and out.
    void MoveEffect() {
        ++effectFrame;
        const float angle = static_cast<float>(effectFrame) * 0.2f;
        effect->node().localPosition = {60.0f * std::cos(angle), 100.0f + 60.0f * std::sin(angle)};
        effect->m_Color.a = 0.6f + 0.4f * std::sin(angle * 1.7f);
    }

    engine::Sprite* effect = nullptr;
    int effectFrame = 0;

    // The first item of every slot: the most parts the heroine can wear at once.
    stylist::DeckInfo FullOutfit() const {
        stylist::DeckInfo deck;
        std::vector<int> costume(stylist::DeckInfo::kSlotCount, stylist::DeckInfo::kEmpty);
        const stylist::GameTableManager& tables = *stylist::Main::m_GameTableManager;
        for (const auto& item : tables.m_ITM) {
            const stylist::CategoryTable* category = tables.Find_CAT_Table(item->Category);
            if (category == nullptr || category->m_Index < 0 ||
                category->m_Index >= static_cast<int>(costume.size()))
                continue;
            int& slot = costume[static_cast<std::size_t>(category->m_Index)];
            if (slot == stylist::DeckInfo::kEmpty) slot = item->index;
        }
        deck.SetChar(costume);
        return deck;
    }
};

Game& TheGame() {
    return bench::Started<Game>("bench_frame: the dressing room");
}

// Seconds of one whole frame, measured first: the baseline of the others.
double g_WholeFrameSeconds = 0.0;

double SecondsPerFrame(const benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

void CompareWithWhole(benchmark::State& state, double seconds) {
    if (g_WholeFrameSeconds > 0.0) state.counters["vs_whole_frame"] = seconds / g_WholeFrameSeconds;
}

void BM_DressingRoomFrameWhole(benchmark::State& state) {
    Game& game = TheGame();
    game.effect->node().SetActive(false);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game.renderer->Invalidate();
        game.app->Tick(engine::App::kFixedFrameTime);
    }
    g_WholeFrameSeconds = SecondsPerFrame(state, start);
    state.counters["draw_commands"] = static_cast<double>(game.renderer->LastDrawList().Commands().size());
}
BENCHMARK(BM_DressingRoomFrameWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DressingRoomFrame(benchmark::State& state) {
    Game& game = TheGame();
    game.effect->node().SetActive(false);
    const std::uint64_t drawnBefore = game.renderer->FramesDrawn();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) game.app->Tick(engine::App::kFixedFrameTime);
    CompareWithWhole(state, SecondsPerFrame(state, start));
    // Frames drawn at rest (the one after the effect hid, then none).
    state.counters["frames_drawn"] = static_cast<double>(game.renderer->FramesDrawn() - drawnBefore);
    const auto before = game.renderer->TotalTextRenders();
    game.app->Tick(engine::App::kFixedFrameTime);
    state.counters["text_renders_static_frame"] =
        static_cast<double>(game.renderer->TotalTextRenders() - before);
}
BENCHMARK(BM_DressingRoomFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DressingRoomFrameWithEffect(benchmark::State& state) {
    Game& game = TheGame();
    game.effect->node().SetActive(true);
    game.app->Tick(engine::App::kFixedFrameTime);
    std::int64_t drawnArea = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game.MoveEffect();
        game.app->Tick(engine::App::kFixedFrameTime);
        for (const engine::PixelBox& box : game.renderer->LastDrawnBoxes()) drawnArea += box.Area();
    }
    CompareWithWhole(state, SecondsPerFrame(state, start));
    // The share of the window drawn again per frame.
    const engine::Viewport view = game.renderer->LastViewport();
    if (state.iterations() > 0 && view.width > 0) {
        state.counters["drawn_share"] = static_cast<double>(drawnArea) /
                                        static_cast<double>(state.iterations()) /
                                        (static_cast<double>(view.width) * view.height);
    }
    game.effect->node().SetActive(false);
}
BENCHMARK(BM_DressingRoomFrameWithEffect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // No display or sound card is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("STYLIST_RENDERER", "software", 0);
    base::SetLogLevel(base::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
