// The dressing room's own work with an item table of 10,000 generated items
// on top of the shipped ones: opening it, switching a category tab (the list
// refill) and one try-on, each against the 33 ms frame budget (goals: a tab
// switch under 2 ms, a try-on under 0.2 ms). Headless: no drawing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "base/Log.h"
#include "client/app/GameScene.h"
#include "client/app/Main.h"
#include "client/dressroom/CharSlot.h"
#include "client/dressroom/DeckInfo.h"
#include "client/dressroom/ItemListSlot.h"
#include "client/dressroom/OutfitEditor.h"
#include "client/dressroom/SelectCharWindow.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "tables/CategoryTable.h"
#include "tables/GameTableManager.h"
#include "tables/ItemTable.h"

namespace {

constexpr int kGeneratedItems = 10000;
constexpr double kFrameBudgetMs = 1000.0 / 30.0;

struct Room {
    std::optional<engine::App> app;
    std::optional<stylist::GameScene> scene;
    stylist::SelectCharWindow* window = nullptr;
    std::vector<stylist::CategoryTable*> tabs;  // shown categories other than the background
    std::vector<stylist::ItemTable*> generated;

    bool Start() {
        engine::HeadlessOptions options;
        options.dataFolder = std::filesystem::temp_directory_path() / "stylist-bench-dressroom";
        options.cacheFolder = options.dataFolder / "cache";
        options.deviceId = "bench-dressroom";
        options.languageCode = "en";
        engine::AppOptions appOptions;
        appOptions.resourceRoot = STYLIST_SOURCE_ROOT;
        app.emplace(engine::MakeHeadlessPlatform(options), appOptions);
        scene.emplace(*app);
        std::string error;
        if (!scene->Build(&error)) {
            std::cerr << "bench_dressroom: the scene cannot be built: " << error << "\n";
            return false;
        }
        app->RunFrames(1);  // the tables load
        window = stylist::Main::m_SelectCharWindow;
        stylist::GameTableManager* tables = stylist::Main::m_GameTableManager;
        if (window == nullptr || tables == nullptr) return false;
        Generate(*tables);
        window->OpenWindow();
        app->RunFrames(2);
        return !tabs.empty();
    }

    // Owned, shown copies of the shipped items, spread over every category,
    // so that each tab lists about 10,000 / categories items with real art.
    void Generate(stylist::GameTableManager& tables) {
        std::vector<const stylist::ItemTable*> models;
        for (const auto& item : tables.m_ITM)
            if (item != nullptr && item->m_isShow != 0) models.push_back(item.get());
        for (const auto& cat : tables.m_CAT)
            if (cat != nullptr && cat->m_isShow != 0 && cat->m_Index != stylist::DeckInfo::kBackgroundSlot)
                tabs.push_back(cat.get());
        for (int n = 0; n < kGeneratedItems && !models.empty(); ++n) {
            auto item =
                std::make_unique<stylist::ItemTable>(*models[static_cast<std::size_t>(n) % models.size()]);
            item->index = 100000 + n;
            item->m_isBuy = 1;
            generated.push_back(item.get());
            tables.m_ITM.push_back(std::move(item));
        }
        for (const auto& item : tables.m_ITM)
            if (item != nullptr) item->m_isBuy = 1;
    }
};

Room& TheRoom() {
    static Room room;
    static const bool started = [] {
        base::SetLogLevel(base::LogLevel::Warning);
        return room.Start();
    }();
    if (!started) std::abort();
    return room;
}

std::size_t ListedItems(const Room& room) {
    std::size_t used = 0;
    for (const stylist::ItemListSlot* slot : room.window->m_SlotList2) used += slot->m_isUse ? 1 : 0;
    return used;
}

void ReportBudget(benchmark::State& state) {
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
}

// Destroyed parts are freed at the end of a frame: run one now and then,
// outside the timing.
void FreeNowAndThen(benchmark::State& state, Room& room, std::size_t& count) {
    if ((++count & 255u) != 0) return;
    state.PauseTiming();
    room.app->RunFrames(1);
    state.ResumeTiming();
}

void BM_OpenDressingRoom(benchmark::State& state) {
    Room& room = TheRoom();
    std::size_t count = 0;
    for (auto _ : state) {
        room.window->CloseWindow();
        room.window->OpenWindow();
        FreeNowAndThen(state, room, count);
    }
    ReportBudget(state);
}
BENCHMARK(BM_OpenDressingRoom)->Unit(benchmark::kMillisecond);

void BM_SwitchCategoryTab(benchmark::State& state) {
    Room& room = TheRoom();
    std::size_t next = 0;
    double listed = 0.0;
    for (auto _ : state) {
        room.window->ClickItemTab(room.tabs[next]);
        next = (next + 1) % room.tabs.size();
        state.PauseTiming();
        listed += static_cast<double>(ListedItems(room));
        state.ResumeTiming();
    }
    state.counters["items_listed"] = benchmark::Counter(listed, benchmark::Counter::kAvgIterations);
    ReportBudget(state);
}
BENCHMARK(BM_SwitchCategoryTab)->Unit(benchmark::kMillisecond);

// One try-on from the list: the ownership check, the outfit, one part of the
// display and the local state file.
void BM_TryOn(benchmark::State& state) {
    Room& room = TheRoom();
    stylist::CategoryTable* tab = room.tabs.front();
    room.window->ClickItemTab(tab);
    std::vector<stylist::ItemTable*> items;
    for (stylist::ItemTable* item : room.generated)
        if (item->Category == tab->m_Index) items.push_back(item);
    if (items.empty()) {
        state.SkipWithError("no generated item in the first tab");
        return;
    }
    std::size_t next = 0, count = 0;
    for (auto _ : state) {
        room.window->ClickItem(items[next]);
        next = (next + 1) % items.size();
        FreeNowAndThen(state, room, count);
    }
    ReportBudget(state);
}
BENCHMARK(BM_TryOn)->Unit(benchmark::kMicrosecond);

// The display's share of a try-on: one slot differs.
void BM_CharSlotOneSlotChange(benchmark::State& state) {
    Room& room = TheRoom();
    stylist::CharSlot* display = room.window->m_CharSlot;
    if (display == nullptr) {
        state.SkipWithError("the dressing room has no character display");
        return;
    }
    stylist::DeckInfo outfit = stylist::Main::m_OutfitEditor->m_CurDeckInfo;
    const int slot = room.tabs.front()->m_Index;
    std::vector<int> values;
    for (stylist::ItemTable* item : room.generated)
        if (item->Category == slot && values.size() < 8) values.push_back(item->index);
    if (values.empty()) {
        state.SkipWithError("no generated item in the first tab");
        return;
    }
    std::size_t next = 0, count = 0;
    for (auto _ : state) {
        outfit.m_CostumeIndex[static_cast<std::size_t>(slot)] = values[next];
        display->UpdateCharCostume(outfit);
        next = (next + 1) % values.size();
        FreeNowAndThen(state, room, count);
    }
    ReportBudget(state);
}
BENCHMARK(BM_CharSlotOneSlotChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
