#pragma once
// Contest seasons: a season runs contest_season_days from its start; once its
// end has passed, the first request that looks (or the timer, or the operator)
// closes it. The close is the store's conditional update, so however many
// requests and processes try at once, one closes and mails the prizes.

#include <optional>
#include <string>
#include <vector>

#include "server/core/ServerSettings.h"
#include "server/rules/GameRules.h"
#include "server/store/Store.h"

namespace server {

class ContestSeasons {
  public:
    static constexpr int kMaxHouseEntries = 8;  // house outfits seeded into each season

    enum class CloseResult { Closed, NotDue, AlreadyClosed, Failed };

    // The open season; the one whose end has passed is closed first, and a fresh
    // database opens season 1. Nothing when the database fails.
    static std::optional<ContestSeasonRecord> Current(Store& store, const GameRules& rules,
                                                      const EconomySettings& economy, long long now);

    // Closes the open season: when its end has passed, or at once when `early`
    // (the operator). *closed is the season that was open; *outcome its prizes.
    static CloseResult Close(Store& store, const GameRules& rules, const EconomySettings& economy,
                             long long now, bool early, ContestSeasonRecord* closed,
                             SeasonCloseOutcome* outcome);

    // The house entries each season starts with: the shipped presets under names of their own.
    static std::vector<HouseEntryInput> HouseEntries(const GameRules& rules);

    static long long SeasonSeconds(const EconomySettings& economy) {
        return static_cast<long long>(economy.contestSeasonDays) * 24 * 3600;
    }
};

}  // namespace server
