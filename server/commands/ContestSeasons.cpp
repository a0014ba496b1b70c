/*
 * Finds the running contest season and closes the one that is over, keeping all state in the
 * store. Current asks for the open season, and when its end has passed calls Close and asks again.
 * Close works out the next season's times, house entries and prize mails, and hands them to the
 * store in a single call.
 */
#include "server/commands/ContestSeasons.h"

#include <array>

#include "base/Log.h"

namespace server {
namespace {

constexpr const char* kContestRewardMailKind = "ContestReward";

// The house's own stylists, one name per seeded preset.
constexpr std::array<const char*, ContestSeasons::kMaxHouseEntries> kHouseNames = {
    "Mina", "Ari", "Sora", "Yuna", "Hana", "Dami", "Rina", "Jiwoo"};

// The server does not know the player's language: prize mails carry both.
std::string PrizeText(int season, int place) {
    // The place must be 1 to 3, since place - 1 is the index: 2 picks "2nd".
    static constexpr std::array<const char*, 3> kPlaceEn = {"1st", "2nd", "3rd"};
    const std::string n = std::to_string(season);
    const std::string p = std::to_string(place);
    return "콘테스트 " + n + "시즌 " + p + "위 상품이에요! Season " + n +
           " contest: " + kPlaceEn[static_cast<std::size_t>(place - 1)] + " place prize!";
}

MailInput PrizeMail(int season, int place, const std::string& kind, int value, long long now) {
    MailInput mail;
    // Contest mails show their sender line as the message.
    mail.from = PrizeText(season, place);
    mail.message = mail.from;
    mail.kind = kind;
    mail.value = value;
    mail.sendTime = now;
    return mail;
}

}  // namespace

std::vector<HouseEntryInput> ContestSeasons::HouseEntries(const GameRules& rules) {
    std::vector<HouseEntryInput> entries;
    for (const std::string& costume : rules.HouseOutfits()) {
        // The number of entries so far is also the index of the next name, so this stops before
        // the names run out. Further outfits are left out, and fewer outfits give fewer entries.
        if (entries.size() == kHouseNames.size()) break;
        entries.push_back(HouseEntryInput{kHouseNames[entries.size()], costume});
    }
    return entries;
}

std::optional<ContestSeasonRecord> ContestSeasons::Current(Store& store, const GameRules& rules,
                                                           const EconomySettings& economy, long long now) {
    SeasonOpenInput open;
    open.now = now;
    open.lengthSeconds = SeasonSeconds(economy);
    open.houseEntries = HouseEntries(rules);
    ContestSeasonRecord season;
    if (store.OpenContestSeason(open, &season) != StoreStatus::Ok) return std::nullopt;
    // A season whose end equals now is already over; Close draws the line at the same second.
    if (season.endsAt > now) return season;

    ContestSeasonRecord closed;
    SeasonCloseOutcome outcome;
    // Closed here or by someone else meanwhile: either way the next season is open now.
    if (Close(store, rules, economy, now, false, &closed, &outcome) == CloseResult::Failed)
        return std::nullopt;
    // The record read before still describes the season that ended, so the open one has to be read
    // again.
    if (store.OpenContestSeason(open, &season) != StoreStatus::Ok) return std::nullopt;
    return season;
}

ContestSeasons::CloseResult ContestSeasons::Close(Store& store, const GameRules& rules,
                                                  const EconomySettings& economy, long long now, bool early,
                                                  ContestSeasonRecord* closed, SeasonCloseOutcome* outcome) {
    // The length is a divisor below, so contestSeasonDays must not be 0.
    const long long length = SeasonSeconds(economy);
    SeasonOpenInput open;
    open.now = now;
    open.lengthSeconds = length;
    open.houseEntries = HouseEntries(rules);
    // The open season is read afresh, because another process may have closed the one the caller
    // saw. In that case the new season is found here and the answer is NotDue.
    if (store.OpenContestSeason(open, closed) != StoreStatus::Ok) return CloseResult::Failed;
    if (!early && closed->endsAt > now) return CloseResult::NotDue;

    SeasonCloseInput input;
    input.number = closed->number;
    input.now = now;
    // A due close moves the start on by whole lengths. With a length of 604800, an end at 1000000
    // and now at 2300000, two lengths fit in between, so the next season starts at 2209600 and
    // ends at 2814400.
    if (early) {
        input.nextStartsAt = now;
    } else {
        // Seasons keep their rhythm: a server that was down for longer starts the
        // season that runs now, not a string of empty ones.
        input.nextStartsAt = closed->endsAt + (now - closed->endsAt) / length * length;
    }
    input.nextEndsAt = input.nextStartsAt + length;
    input.houseEntries = std::move(open.houseEntries);

    const int prize = economy.contestPrizeItem;
    // prizeMails is indexed by place - 1, and a place without a prize keeps its default entry. A
    // negative item number means that no item prize is set, so it causes no warning.
    if (prize >= 0 && rules.FindItem(prize) != nullptr) {
        input.prizeMails[0] = PrizeMail(closed->number, 1, kItemMailKind, prize, now);
    } else if (prize >= 0) {
        base::LogWarning("contest: prize item ", prize, " is not in the item table; season ", closed->number,
                         " closes without an item prize");
    }
    if (economy.contestSecondPrizeJewels > 0)
        input.prizeMails[1] =
            PrizeMail(closed->number, 2, kContestRewardMailKind, economy.contestSecondPrizeJewels, now);
    if (economy.contestThirdPrizeJewels > 0)
        input.prizeMails[2] =
            PrizeMail(closed->number, 3, kContestRewardMailKind, economy.contestThirdPrizeJewels, now);

    // Refused means that someone else closed this season after it was read above. Current treats
    // that as success, and only Failed stops it.
    switch (store.CloseContestSeason(input, outcome)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return CloseResult::AlreadyClosed;
        default:
            return CloseResult::Failed;
    }
    base::LogInfo("contest: season ", closed->number, " closed with ", outcome->prized.size(),
                  " prized entries; season ", closed->number + 1, " runs until ", input.nextEndsAt);
    return CloseResult::Closed;
}

}  // namespace server
