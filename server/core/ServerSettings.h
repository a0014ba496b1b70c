#pragma once
// The server's settings file (JSON). Unknown keys are an error naming the key.

#include <optional>
#include <string>
#include <vector>

#include "protocol/TownArea.h"

namespace server {

struct EconomySettings {
    int startingJewels = 500;                      // jewels of a new account
    int videoRewardJewels = 30;                    // jewels one rewarded video pays
    int videoRewardsPerDay = 10;                   // rewarded videos that pay per user and UTC day
    long long contestEntryLockSeconds = 6 * 3600;  // wait between two contest entries
    long long voteLockSeconds = 30 * 60;           // wait between two free vote rounds
    std::string clientVersion = "1.0";             // newest client version, as the login answer carries it
    int friendCodeRewardJewels = 100;              // the mail a friend gets when their code is entered
    int friendCodeEnterJewels = 50;                // the mail the user gets for entering a friend's code
    int welcomeMailJewels = 100;                   // the welcome mail of a new account
    int hackReportsToBan = 3;                      // tampering reports before a hack-ban
    long long hackBanSeconds = 24 * 3600;
    long long videoRewardIntervalSeconds = 20;     // a video cannot pay twice sooner than this
    int contestPrizeItem = 704;                    // the item mailed to a season's winner (-1: none)
    int contestSeasonDays = 7;                     // length of one contest season
    int contestSecondPrizeJewels = 300;            // mailed to a season's second place
    int contestThirdPrizeJewels = 150;             // and to its third
    int voteVideoRoundsPerDay = 10;                // vote rounds after a video, per user and UTC day
    long long voteVideoRoundIntervalSeconds = 60;  // two such rounds cannot be dealt sooner than this
    long long maxJewels = 2147483647;  // no balance passes it; a reward that would stays unclaimed
    // Other players one town position answer lists, the nearest first.
    int townMaxPlayers = protocol::town::kDefaultMaxPlayers;
};

// Rates one process keeps in memory; a restart starts them afresh.
struct RateLimitSettings {
    int newAccountsPerAddressPerHour = 20;  // accounts a client address may create in any hour
    int friendCodeRewardsPerDay = 10;       // rewards one friend code earns its owner in any 24 hours
    int keyFailuresBeforeDelay = 5;         // wrong login keys a minute from one address for one account
    int keyFailureDelaySeconds = 1;         // then each wrong key is answered this late, doubling
};

struct ServerSettings {
    std::string listen = "127.0.0.1:8461";  // host:port; port 0 picks a free one
    std::string path = "/api";
    std::string cipherKey;   // required: 16, 24 or 32 bytes; never logged
    std::string database;    // "sqlite:PATH"; default an SQLite file in the user's data folder
    std::string gameTables;  // folder of the table files (ITM6, CAT, ...)
    std::string badWords;    // nickname bad-word list; default beside the tables' assets
    std::size_t maxBodyBytes = 16384;
    int ioThreads = 0;                        // 0: one per core
    int maxConnections = 0;                   // 0: sized from the open-file limit at start
    int maxConnectionsPerAddress = 0;         // 0: sized from maxConnections
    int headerTimeoutSeconds = 10;            // a whole request must arrive within this
    std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For names the client
    bool reusePort = false;                   // SO_REUSEPORT: several processes listen on the one port
    std::string metricsListen;                // host:port of the metrics listener; empty: none
    RateLimitSettings rates;
    EconomySettings economy;
};

// Reads and validates the file; on failure returns nullopt and sets *error to a
// message naming the file and the offending key.
std::optional<ServerSettings> LoadServerSettings(const std::string& path, std::string* error);

}  // namespace server
