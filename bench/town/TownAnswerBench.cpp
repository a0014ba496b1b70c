// The server's answer to one position report as the town fills up: the time
// to store the report and pick the nearest players, the answer's bytes and
// records, with 1,000 and 20,000 players spread over the walkable area. The
// answer lists at most the setting's 30 others; beside it, in the same run,
// the answer that lists everyone (the limit lifted), as the town answered
// before it was bounded.
//
// The same on PostgreSQL, where several processes keep the town in one table:
// the store's answer (a square of the town around the reporter, read through
// the index on the position) beside the answer that sorts every present player by distance,
// as the table was first read. A throwaway cluster (Debian's initdb and
// pg_ctl, in a temporary folder) serves both; without the server binaries
// these cases are skipped. Before the runs, the plan of the store's query on
// the 20,000-player town is printed (auto_explain in the store's own session).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "protocol/TownArea.h"
#include "server/commands/TownCommands.h"
#include "server/presence/TownPresence.h"
#include "server/store/OpenStore.h"
#include "tests/server/support/PgCluster.h"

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

// The answers of a run, each built as the server sends it: their bytes and records.
struct Answers {
    std::size_t bytes = 0;
    std::size_t records = 0;

    void Add(const server::TownView& view, double now) {
        const std::string payload = server::TownCommands::AnswerPayload(view, now);
        benchmark::DoNotOptimize(payload.data());
        bytes += payload.size();
        records += 1 + view.nearest.size();
    }
    void Count(benchmark::State& state) const {
        const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["answer_bytes"] = static_cast<double>(bytes) / n;
        state.counters["answer_records"] = static_cast<double>(records) / n;
    }
};

// The next player in turn, a step away from where it stood.
server::TownEntry& NextMover(std::vector<server::TownEntry>& town, std::size_t* next, std::mt19937& random) {
    std::uniform_real_distribution<float> step(-14.0f, 14.0f);
    server::TownEntry& mover = town[*next];
    *next = (*next + 1) % town.size();
    mover.x = protocol::town::ClampX(mover.x + step(random));
    mover.y = protocol::town::ClampY(mover.y + step(random));
    return mover;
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
    Answers answers;
    std::size_t next = 0;
    double now = kNow;
    for (auto _ : state) {
        const server::TownEntry& mover = NextMover(town, &next, random);
        now += 1e-6;  // every report within the expiry: the town stays full
        answers.Add(presence.Report(mover, now, limit == 0 ? town.size() : limit), now);
    }
    answers.Count(state);
}

void BM_TownAnswerNearest30(benchmark::State& state) {
    Reports(state, protocol::town::kDefaultMaxPlayers);
}
BENCHMARK(BM_TownAnswerNearest30)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TownAnswerEveryone(benchmark::State& state) {
    Reports(state, 0);
}
BENCHMARK(BM_TownAnswerEveryone)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One cluster for the whole run, a database per town size, filled once.
class PgTowns {
  public:
    static PgTowns& Shared() {
        static PgTowns towns;
        return towns;
    }
    const std::string& Error() const { return m_Error; }

    // The database holding a town of `players` (their spots in `town`), or "".
    std::string Town(long long players, std::vector<server::TownEntry>* town) {
        auto known = m_Towns.find(players);
        if (known != m_Towns.end()) {
            *town = known->second.players;
            return known->second.uri;
        }
        if (!m_Error.empty()) return "";
        const std::string name = "town" + std::to_string(players);
        if (!m_Cluster.CreateDatabase(name)) {
            m_Error = m_Cluster.Error();
            return "";
        }
        Filled filled{m_Cluster.Uri(name), {}};
        std::string error;
        auto store = server::OpenStore(filled.uri, &error);
        if (!store) {
            m_Error = error;
            return "";
        }
        std::mt19937 random(11);
        server::TownView view;
        for (long long id = 1; id <= players; ++id) {
            filled.players.push_back(Player(id, random));
            if (store->ReportTown(filled.players.back(), kNow, 0, &view) != server::StoreStatus::Ok) {
                m_Error = "cannot fill the town";
                return "";
            }
        }
        *town = filled.players;
        return m_Towns.emplace(players, std::move(filled)).first->second.uri;
    }

    std::string ServerLog() const { return m_Cluster.Log(); }

  private:
    PgTowns() {
        if (servertest::PgCluster::ServerBinDir().empty())
            m_Error = "no PostgreSQL server binaries (scripts/install-deps)";
        else if (!m_Cluster.Start())
            m_Error = m_Cluster.Error();
    }
    struct Filled {
        std::string uri;
        std::vector<server::TownEntry> players;
    };
    servertest::PgCluster m_Cluster;
    std::map<long long, Filled> m_Towns;
    std::string m_Error;
};

// The nearest 30 of everyone present, sorted whole: the table's first query.
constexpr const char* kSortEveryone =
    "SELECT user_id, code, nick_name, x, y, costume, chat, stage, reported_at FROM town_presence "
    "WHERE user_id <> $1::bigint AND reported_at >= $2::float8 "
    "ORDER BY (x - $3::float8) * (x - $3::float8) + (y - $4::float8) * (y - $4::float8), arrived_at, "
    "user_id LIMIT $5::bigint";

// Reports on PostgreSQL; `sortEveryone` stores each report through the store
// and then picks the nearest with kSortEveryone instead of the store's square.
void PgReports(benchmark::State& state, bool sortEveryone) {
    const long long players = state.range(0);
    std::vector<server::TownEntry> town;
    const std::string uri = PgTowns::Shared().Town(players, &town);
    if (uri.empty()) {
        state.SkipWithError(PgTowns::Shared().Error().c_str());
        return;
    }
    std::string error;
    auto store = server::OpenStore(uri, &error);
    PGconn* raw = sortEveryone ? PQconnectdb(uri.c_str()) : nullptr;
    if (!store || (sortEveryone && PQstatus(raw) != CONNECTION_OK)) {
        state.SkipWithError(("cannot connect: " + error).c_str());
        if (raw != nullptr) PQfinish(raw);
        return;
    }
    std::mt19937 random(23);
    const std::size_t limit = protocol::town::kDefaultMaxPlayers;
    Answers answers;
    std::size_t next = 0;
    double now = kNow + 1;
    for (auto _ : state) {
        const server::TownEntry& mover = NextMover(town, &next, random);
        now += 1e-4;  // every report within the expiry: the town stays full
        server::TownView view;
        if (store->ReportTown(mover, now, sortEveryone ? 0 : limit, &view) != server::StoreStatus::Ok) {
            state.SkipWithError("a report failed");
            break;
        }
        if (sortEveryone) {
            const std::string values[] = {std::to_string(mover.userId), std::to_string(now - 15.0),
                                          std::to_string(mover.x), std::to_string(mover.y),
                                          std::to_string(limit)};
            const char* params[5];
            for (int i = 0; i < 5; ++i) params[i] = values[i].c_str();
            PGresult* result = PQexecParams(raw, kSortEveryone, 5, nullptr, params, nullptr, nullptr, 0);
            const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
            for (int row = 0; ok && row < PQntuples(result); ++row) {
                server::TownEntry other;
                other.userId = std::stoll(PQgetvalue(result, row, 0));
                other.nickName = PQgetvalue(result, row, 2);
                other.x = std::stof(PQgetvalue(result, row, 3));
                other.y = std::stof(PQgetvalue(result, row, 4));
                other.costume = PQgetvalue(result, row, 5);
                view.nearest.push_back(std::move(other));
            }
            PQclear(result);
            if (!ok) {
                state.SkipWithError(PQerrorMessage(raw));
                break;
            }
        }
        answers.Add(view, now);
    }
    if (raw != nullptr) PQfinish(raw);
    answers.Count(state);
}

void BM_TownAnswerPostgresNearest30(benchmark::State& state) {
    PgReports(state, false);
}
BENCHMARK(BM_TownAnswerPostgresNearest30)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TownAnswerPostgresSortEveryone30(benchmark::State& state) {
    PgReports(state, true);
}
BENCHMARK(BM_TownAnswerPostgresSortEveryone30)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Prints how PostgreSQL runs the store's nearest query on the big town: one
// report through a store whose session logs every plan with its row counts.
void PrintStorePlan() {
    std::vector<server::TownEntry> town;
    const std::string uri = PgTowns::Shared().Town(20000, &town);
    if (uri.empty()) {
        std::printf("town plan: skipped (%s)\n", PgTowns::Shared().Error().c_str());
        return;
    }
    std::string error;
    auto store = server::OpenStore(uri +
                                       "&options=-c%20session_preload_libraries%3Dauto_explain"
                                       "%20-c%20auto_explain.log_min_duration%3D0"
                                       "%20-c%20auto_explain.log_analyze%3Don",
                                   &error);
    server::TownView view;
    if (!store ||
        store->ReportTown(town[town.size() / 2], kNow + 0.5, 30, &view) != server::StoreStatus::Ok) {
        std::printf("town plan: the report failed (%s)\n", error.c_str());
        return;
    }
    store.reset();
    // The plans logged for the statements that read town_presence by distance.
    const std::string log = PgTowns::Shared().ServerLog();
    std::size_t at = 0;
    while ((at = log.find("ORDER BY (x - ", at)) != std::string::npos) {
        const std::size_t plan = log.find("\n", at);
        const std::size_t end = log.find("\n20", plan);  // the next log line's time stamp
        std::printf("town plan (20000 players, %zu listed):%s\n", view.nearest.size(),
                    log.substr(plan, end == std::string::npos ? std::string::npos : end - plan).c_str());
        at = plan;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintStorePlan();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
