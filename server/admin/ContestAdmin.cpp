/*
 * Shows the state of the contest and, on request, closes the open season first. Both actions load
 * the game tables and open the store, since the season calls need the two together. A close prints
 * the closed season and its prize entries and then runs on into the status report, so the operator
 * also sees the season that is open afterwards. Any failure ends the run with 1, even after part
 * of the output has been printed.
 */
#include "server/admin/ContestAdmin.h"

#include <memory>
#include <ostream>
#include <vector>

#include "server/commands/ContestCommands.h"
#include "server/commands/ContestSeasons.h"
#include "server/commands/MailCommands.h"
#include "server/rules/GameRulesLoader.h"
#include "server/store/OpenStore.h"

namespace server {
namespace {

// The place comes from the caller, counted from 1, and is not read from the entry. House entries
// are marked so they can be told from those of players.
void PrintEntry(std::ostream& out, int place, const ContestEntryRecord& entry) {
    out << "  " << place << ". " << entry.nickName << (entry.house ? " (house)" : "") << ", " << entry.likes
        << " likes, entry #" << entry.id << "\n";
}

// Prints each time twice, formatted for reading and as the raw stored number for comparing with
// the database.
void PrintSeason(std::ostream& out, const char* what, const ContestSeasonRecord& season) {
    out << what << " season " << season.number << ": " << MailCommands::FormatSendTime(season.startsAt)
        << " to " << MailCommands::FormatSendTime(season.endsAt) << " (Korean time; " << season.startsAt
        << " to " << season.endsAt << ")\n";
}

}  // namespace

// The word list is optional in the settings: when its path is empty, a default is derived from the
// game tables' path. Both contest actions and Item mails load their rules through here.
std::shared_ptr<const GameRules> LoadAdminRules(const ServerSettings& settings, std::string* error) {
    const std::string badWords =
        settings.badWords.empty() ? DefaultBadWordsFile(settings.gameTables) : settings.badWords;
    return LoadGameRules(settings.gameTables, badWords, error);
}

int RunContestAdmin(const ServerSettings& settings, const std::string& action, long long now,
                    std::ostream& out, std::ostream& err) {
    // Tested before any loading, so a mistyped action returns 2 even when the tables or the
    // database are unavailable.
    if (action != "status" && action != "close") {
        err << "contest: the action is status or close, not \"" << action << "\"\n";
        return 2;
    }
    std::string error;
    std::shared_ptr<const GameRules> rules = LoadAdminRules(settings, &error);
    if (rules == nullptr) {
        err << error << "\n";
        return 1;
    }
    std::unique_ptr<Store> store = OpenStore(settings.database, &error);
    if (store == nullptr) {
        err << error << "\n";
        return 1;
    }
    const EconomySettings& economy = settings.economy;

    if (action == "close") {
        ContestSeasonRecord closed;
        SeasonCloseOutcome outcome;
        // Only Closed goes on past the switch. AlreadyClosed means another process closed the
        // season first; it returns 1 without printing prizes, so a run never claims a close it did
        // not make.
        switch (ContestSeasons::Close(*store, *rules, economy, now, true, &closed, &outcome)) {
            case ContestSeasons::CloseResult::Closed:
                break;
            case ContestSeasons::CloseResult::AlreadyClosed:
                err << "season " << closed.number << " was closed by someone else meanwhile\n";
                return 1;
            default:
                err << "the database failed\n";
                return 1;
        }
        out << "closed season " << closed.number << "\n";
        if (outcome.prized.empty()) out << "no player entries: no prizes\n";
        // The index gives the place: prized[0] is printed as place 1, so the list has to arrive in
        // ranking order.
        for (std::size_t i = 0; i < outcome.prized.size(); ++i)
            PrintEntry(out, static_cast<int>(i) + 1, outcome.prized[i]);
    }

    // Uses the same now as the close above, so both steps judge the season by one moment.
    const std::optional<ContestSeasonRecord> season = ContestSeasons::Current(*store, *rules, economy, now);
    std::vector<ContestEntryRecord> leaders;
    // The empty season is tested first; || then skips the ranking call, which would otherwise read
    // through an empty optional.
    if (!season ||
        store->ContestRanking(season->number, ContestCommands::kRankingSize, &leaders) != StoreStatus::Ok) {
        err << "the database failed\n";
        return 1;
    }
    PrintSeason(out, "open", *season);
    out << "leaders:" << (leaders.empty() ? " none yet" : "") << "\n";
    for (std::size_t i = 0; i < leaders.size(); ++i) PrintEntry(out, static_cast<int>(i) + 1, leaders[i]);
    ContestSeasonRecord last;
    ContestEntryRecord winner;
    // This has two normal results besides failure: Ok when some season has finished, and NotFound
    // when none has yet, which still returns 0.
    const StoreStatus lastStatus = store->LastContestWinner(&last, &winner);
    if (lastStatus == StoreStatus::Ok) {
        PrintSeason(out, "last finished", last);
        // An id of 0 is the default of no entry: the season finished, but no player took part, so
        // there is no winner to print.
        if (winner.id != 0) {
            out << "winner:\n";
            PrintEntry(out, 1, winner);
        } else {
            out << "winner: none (no player entries)\n";
        }
    } else if (lastStatus == StoreStatus::NotFound) {
        out << "no season has finished yet\n";
    } else {
        err << "the database failed\n";
        return 1;
    }
    return 0;
}

}  // namespace server
