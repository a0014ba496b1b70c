// The server's answer to one position report as the town fills up: the time
// to store the report and pick the nearest players, the answer's bytes and
// records, with 1,000 and 20,000 players spread over the walkable area. The
// answer lists at most the setting's 30 others; beside it, in the same run,
// the answer that lists everyone (the limit lifted), as the town answered
// before it was bounded.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "protocol/TownArea.h"
#include "server/commands/TownCommands.h"
#include "server/presence/TownPresence.h"

namespace {

constexpr double kNow = 1700000000.0;
const std::string kCostume = "0,-1,-1,101,-1,153,-1,-1,351,-1,-1,-1,-1,-1,-1,-1,-1,853,-1,-1";

server::TownEntry Player(long long id, std::mt19937& random) {
    namespace town = protocol::town;
    std::uniform_real_distribution<float> xs(town::kMinX, town::kMaxX);
    std::uniform_real_distribution<float> ys(town::kMinY, town::kMaxY);
    server::TownEntry entry;
    entry.userId = id;
    entry.code = static_cast<int>(100000 + id);
    entry.nickName = "Player" + std::to_string(id);
    entry.x = xs(random);
    entry.y = ys(random);
    entry.costume = kCostume;
    return entry;
}

// A town of `players`, each reporting in turn from a new spot near its last.
void Reports(benchmark::State& state, std::size_t limit) {
    const auto players = static_cast<long long>(state.range(0));
    server::TownPresence presence;
    std::mt19937 random(11);
    std::vector<server::TownEntry> town;
    town.reserve(static_cast<std::size_t>(players));
    for (long long id = 1; id <= players; ++id) {
        town.push_back(Player(id, random));
        presence.Report(town.back(), kNow, 0);
    }
    std::uniform_real_distribution<float> step(-14.0f, 14.0f);
    std::size_t bytes = 0;
    std::size_t records = 0;
    std::size_t next = 0;
    double now = kNow;
    for (auto _ : state) {
        server::TownEntry& mover = town[next];
        next = (next + 1) % town.size();
        mover.x = protocol::town::ClampX(mover.x + step(random));
        mover.y = protocol::town::ClampY(mover.y + step(random));
        now += 1e-6;  // every report within the expiry: the town stays full
        const server::TownView view = presence.Report(mover, now, limit == 0 ? town.size() : limit);
        const std::string payload = server::TownCommands::AnswerPayload(view, now);
        benchmark::DoNotOptimize(payload.data());
        bytes += payload.size();
        records += 1 + view.nearest.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["answer_bytes"] = static_cast<double>(bytes) / n;
    state.counters["answer_records"] = static_cast<double>(records) / n;
}

void BM_TownAnswerNearest30(benchmark::State& state) {
    Reports(state, protocol::town::kDefaultMaxPlayers);
}
BENCHMARK(BM_TownAnswerNearest30)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TownAnswerEveryone(benchmark::State& state) {
    Reports(state, 0);
}
BENCHMARK(BM_TownAnswerEveryone)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
