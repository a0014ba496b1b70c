// stylist-server --settings FILE [--listen HOST:PORT] [--metrics-listen HOST:PORT]
//                                           serves the game
// stylist-server admin --settings FILE ...  the operator's commands

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/ArgParser.h"
#include "base/Log.h"
#include "protocol/Cipher.h"
#include "server/admin/Admin.h"
#include "server/commands/ContestSeasonTimer.h"
#include "server/commands/GameService.h"
#include "server/core/ServerSettings.h"
#include "server/http/ConnectionLimits.h"
#include "server/http/HttpServer.h"
#include "server/presence/TownPresence.h"
#include "server/store/OpenStore.h"
#include "server/store/StoreCounters.h"

namespace {

// The words after "admin" are the operator command's own.
struct CommandLine {
    std::string settingsPath;
    // Over the settings file's, so that processes on one machine can share one file.
    std::string listen;
    std::string metricsListen;
    std::string command;
    std::vector<std::string> commandArgs;
};

base::ArgParser Declare(bool admin, CommandLine& line) {
    base::ArgParser args(admin ? "stylist-server admin" : "stylist-server");
    args.Option("--settings", "FILE", &line.settingsPath).Required();
    if (!admin) {
        args.Option("--listen", "HOST:PORT", &line.listen);
        args.Option("--metrics-listen", "HOST:PORT", &line.metricsListen);
    }
    if (admin) args.Positional("COMMAND", &line.command).Rest("ARGUMENTS", &line.commandArgs);
    return args;
}

std::string Usage() {
    CommandLine ignored;
    return "usage: " + Declare(false, ignored).Synopsis() + "\n       " + Declare(true, ignored).Synopsis() +
           "\n";
}

// The folder of a default SQLite file may not exist yet on a fresh machine.
void MakeDatabaseFolder(const std::string& database) {
    constexpr std::string_view kScheme = "sqlite:";
    if (database.rfind(kScheme, 0) != 0) return;
    const std::filesystem::path file(database.substr(kScheme.size()));
    if (!file.has_parent_path()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
}

int Serve(const server::ServerSettings& settings) {
    std::string error;
    auto cipher = protocol::Cipher::Create(settings.cipherKey, &error);
    if (!cipher) {
        std::cerr << "stylist-server: cipher_key: " << error << "\n";
        return 2;
    }
    MakeDatabaseFolder(settings.database);
    // Each connection is a descriptor: take all the system allows, and size the caps to fit.
    const std::size_t openFiles = server::ConnectionLimits::RaiseOpenFileLimit();
    auto factory = server::MakeGameHandlerFactory(settings, &error);
    if (!factory) {
        std::cerr << "stylist-server: cannot start the game service: " << error << "\n";
        return 1;
    }

    server::HttpServerOptions options;
    options.listen = settings.listen;
    options.path = settings.path;
    options.maxBodyBytes = settings.maxBodyBytes;
    options.ioThreads = settings.ioThreads;
    options.headerTimeout = std::chrono::seconds(settings.headerTimeoutSeconds);
    options.maxConnections = static_cast<std::size_t>(settings.maxConnections);
    options.maxConnectionsPerAddress = static_cast<std::size_t>(settings.maxConnectionsPerAddress);
    options.trustedProxies = settings.trustedProxies;
    options.reusePort = settings.reusePort;
    options.metricsListen = settings.metricsListen;
    options.metricCommands = server::GameCommandNames();
    options.handleSignals = true;
    server::HttpServer http(options, *cipher, std::move(factory));
    server::ServerMetrics& metrics = http.Metrics();
    metrics.AddCounter("stylist_database_errors_total", "Statements the database failed.",
                       [] { return static_cast<double>(server::StoreErrors()); });
    metrics.AddCounter("stylist_database_retries_total",
                       "Transactions run again after a conflict with a concurrent one.",
                       [] { return static_cast<double>(server::StoreRetries()); });
    // Several processes on one PostgreSQL database share the town there: count it there,
    // on a connection of the metrics' own, which gives up a count that waits on a lock
    // rather than hold the scrape (and the stop) behind it.
    constexpr int kTownCountMilliseconds = 2000;
    std::shared_ptr<server::Store> townStore =
        server::OpenStore(server::WithStatementTimeout(settings.database, kTownCountMilliseconds), &error);
    if (townStore != nullptr && !townStore->SharesTown()) townStore.reset();
    auto townMutex = std::make_shared<std::mutex>();
    metrics.AddGauge("stylist_players_in_town", "Players who reported their place in the town lately.",
                     [townStore, townMutex] {
                         const double now = server::GameService::SystemNow();
                         if (townStore == nullptr)
                             return static_cast<double>(server::TownPresence::Shared().Count(now));
                         std::lock_guard lock(*townMutex);
                         std::size_t count = 0;
                         return townStore->CountTown(now, &count) == server::StoreStatus::Ok
                                    ? static_cast<double>(count)
                                    : 0.0;
                     });
    if (!http.Start(&error)) {
        std::cerr << "stylist-server: " << error << "\n";
        return 1;
    }
    // Contest seasons end on time even when nobody asks about the contest.
    auto seasonTick = server::ContestSeasonTimer::MakeTick(settings, &error);
    if (!seasonTick) {
        std::cerr << "stylist-server: cannot start the contest season timer: " << error << "\n";
        return 1;
    }
    server::ContestSeasonTimer seasonTimer(std::move(seasonTick), std::chrono::minutes(1));
    // The first line of standard output is what scripts and tests wait for.
    std::cout << "listening on " << http.BoundAddress() << std::endl;
    if (!http.MetricsAddress().empty()) std::cout << "metrics on " << http.MetricsAddress() << std::endl;
    base::LogInfo("serving ", settings.path, " with ", http.IoThreads(), " I/O threads, at most ",
                  http.MaxConnections(), " connections (", http.MaxConnectionsPerAddress(),
                  " per address) for ", openFiles, " open files");
    http.Wait();
    base::LogInfo("stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A peer or a log reader that goes away must not end the server, and a file
    // that reaches its size limit is a refused write (a failed transaction), not the end.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool admin = !args.empty() && args[0] == "admin";
    if (admin) args.erase(args.begin());
    if (args.empty()) {
        std::cerr << Usage();
        return 2;
    }
    CommandLine line;
    std::string error;
    if (!Declare(admin, line).Parse(args, &error)) {
        // The operator's tool answers with its own list of commands.
        std::cerr << "stylist-server: " << error << "\n" << (admin ? server::AdminUsage() : Usage());
        return 2;
    }

    auto settings = server::LoadServerSettings(line.settingsPath, &error);
    if (!settings) {
        std::cerr << "stylist-server: " << error << "\n";
        return 2;
    }
    if (!line.listen.empty()) settings->listen = line.listen;
    if (!line.metricsListen.empty()) settings->metricsListen = line.metricsListen;
    if (admin) {
        MakeDatabaseFolder(settings->database);
        line.commandArgs.insert(line.commandArgs.begin(), line.command);
        return server::RunAdmin(*settings, line.commandArgs);
    }
    return Serve(*settings);
}
