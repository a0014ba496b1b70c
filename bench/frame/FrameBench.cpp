// One frame (update and draw) of the dressing room with a full outfit, on
// the software renderer without a display; and the texts rendered in a frame
// in which nothing changed (the goal is none).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "base/Log.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/dressroom/DeckInfo.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlSession.h"
#include "engine/core/App.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace {

struct Game {
    std::unique_ptr<engine::SdlSession> session;
    std::optional<engine::App> app;
    std::optional<stylist::GameScene> scene;
    engine::SdlRenderer* renderer = nullptr;

    bool Start() {
        session = engine::SdlSession::Open({"bench", 640, 960, true, false});
        if (!session) return false;
        engine::SdlPlatformOptions options;
        options.resourceRoot = STYLIST_SOURCE_ROOT;
        options.dataFolder = std::filesystem::temp_directory_path() / "stylist-bench-frame";
        options.cacheFolder = options.dataFolder / "cache";
        options.deviceId = "bench-frame";
        options.languageCode = "en";
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app.emplace(session->MakePlatform(options), appOptions);
        renderer = session->Renderer();
        scene.emplace(*app);
        std::string error;
        if (!scene->Build(&error)) {
            std::cerr << "bench_frame: the scene cannot be built: " << error << "\n";
            return false;
        }
        app->RunFrames(2);
        stylist::SelectCharWindow* room = stylist::Main::m_SelectCharWindow;
        if (room == nullptr) return false;
        // No server here: the first opening's mail request would keep the
        // loading panel over the room, and the frame would measure that.
        room->m_FirstOpen = false;
        room->OpenWindow();
        room->SetChar(FullOutfit());
        app->RunFrames(30);  // tweens settle, every texture is made
        return true;
    }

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
    static Game game;
    static const bool started = game.Start();
    if (!started) {
        std::cerr << "bench_frame: the dressing room could not be set up\n";
        std::exit(1);
    }
    return game;
}

void BM_DressingRoomFrame(benchmark::State& state) {
    Game& game = TheGame();
    for (auto _ : state) game.app->Tick(engine::App::kFixedFrameTime);
    const auto before = game.renderer->TotalTextRenders();
    game.app->Tick(engine::App::kFixedFrameTime);
    state.counters["text_renders_static_frame"] =
        static_cast<double>(game.renderer->TotalTextRenders() - before);
    state.counters["draw_commands"] = static_cast<double>(game.renderer->LastDrawList().Commands().size());
}
BENCHMARK(BM_DressingRoomFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
