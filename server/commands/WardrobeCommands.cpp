/*
 * Saves and deletes costumes, enters them in the contest and sells items. Each command checks the
 * request's fields first, then makes one store call that does the change, and maps its status to
 * an answer. Saving and entering share CheckedCostume, so a costume that may not be saved may not
 * be entered either. Requests that break a rule get a result code such as "0" or "2", while store
 * trouble goes through StoreFailure, so the two stay distinct for the client.
 */
#include "server/commands/WardrobeCommands.h"

#include <unordered_set>

#include "protocol/Answer.h"
#include "server/commands/ContestSeasons.h"
#include "server/commands/JewelLimitAnswer.h"
#include "server/rules/TextRules.h"

namespace server {

// nullopt has two meanings here, so callers must look at *failed before they treat it as a bad
// costume. The flag is cleared first, which lets a caller pass it in any state.
std::optional<std::string> WardrobeCommands::CheckedCostume(const CommandContext& context,
                                                            const AccountRecord& user, const Request& request,
                                                            bool* failed) {
    *failed = false;
    const std::string* text = request.Get("CostumeIndex");
    if (text == nullptr) return std::nullopt;
    const std::optional<std::vector<int>> slots = ParseCostume(*text);
    if (!slots) return std::nullopt;
    std::vector<int> owned;
    // Ownership is read from the store on each call, after the text has parsed, so malformed
    // requests cost no query.
    if (context.store.GetOwnedItems(user.id, &owned) != StoreStatus::Ok) {
        *failed = true;
        return std::nullopt;
    }
    const std::unordered_set<int> ownedSet(owned.begin(), owned.end());
    for (int value : *slots) {
        // -1 needs neither a rule nor ownership. With the values 12 and -1, only 12 is checked.
        if (value == -1) continue;
        const ItemRule* item = context.rules.FindItem(value);
        // An index missing from the rules refuses the whole costume, even if the user's owned list
        // contains it.
        if (item == nullptr) return std::nullopt;
        // Some buy types may be worn without being owned; for the others the item must be in the
        // user's set. One failing value is enough to refuse everything.
        if (!GameRules::WearableUnowned(item->buyType) && ownedSet.count(value) == 0) return std::nullopt;
    }
    // The text is rebuilt from the parsed numbers, so what is stored and echoed is the server's
    // own form, not the client's spelling.
    return JoinInts(*slots);
}

Answer WardrobeCommands::SaveCostume(const CommandContext& context, const AccountRecord& user,
                                     const Request& request) {
    bool failed = false;
    const std::optional<std::string> costume = CheckedCostume(context, user, request, &failed);
    if (failed) return StoreFailure(user.id);
    if (!costume) return Reply(request, "0", "", user.id);
    long long id = 0;
    // The limit of 60 goes along with the insert, so this method does no counting of its own and
    // answers "0" when the store refuses. On success the store fills in the id, which the client
    // needs later for deletecostume.
    switch (context.store.SaveCostume(user.id, *costume, kMaxCostumes, context.Seconds(), &id)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::Refused:
            return Reply(request, "0", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), std::to_string(id), *costume});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer WardrobeCommands::DeleteCostume(const CommandContext& context, const AccountRecord& user,
                                       const Request& request) {
    const std::string* text = request.Get("DeleteCostumeIndex");
    const std::optional<long long> id = text ? ParseInt64(*text) : std::nullopt;
    // A missing, unreadable, zero or negative id is answered here without asking the store.
    if (!id || *id <= 0) return Reply(request, "0", "", user.id);
    // The user's id is passed with the costume's id, so the request names whose costume is meant.
    // An unknown one gives "0", not a store failure.
    switch (context.store.DeleteCostume(user.id, *id)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::NotFound:
            return Reply(request, "0", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(user.id), std::to_string(*id)});
    return Reply(request, "1", payload.Text(), user.id);
}

Answer WardrobeCommands::UploadContest(const CommandContext& context, const AccountRecord& user,
                                       const Request& request) {
    // The entry shows the stored nickname, not the one the request carries.
    if (user.uploadLockEnd > context.Seconds()) return Reply(request, "2", "", user.id);
    // The lock was tested before this, so a locked user gets "2" even when the costume is also
    // wrong.
    bool failed = false;
    const std::optional<std::string> costume = CheckedCostume(context, user, request, &failed);
    if (failed) return StoreFailure(user.id);
    if (!costume) return Reply(request, "0", "", user.id);
    // The entry joins the season that runs now, so one whose end has passed is closed first.
    if (!ContestSeasons::Current(context.store, context.rules, context.economy, context.Seconds()))
        return StoreFailure(user.id);
    // With the clock at 1000 and a lock of 600 seconds this is 1600. The same value goes to the
    // store and into the answer, so client and server agree on when the next entry is possible.
    const long long lockEnd = context.Seconds() + context.economy.contestEntryLockSeconds;
    long long entryId = 0;
    switch (context.store.EnterContest(user.id, *costume, context.Seconds(), lockEnd, &entryId)) {
        case StoreStatus::Ok:
            break;
        // The store can still refuse after the lock test at the top has passed, as that test reads
        // the account record handed in. The client gets the same "2" either way.
        case StoreStatus::Refused:
            return Reply(request, "2", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(entryId), std::to_string(user.id), std::to_string(lockEnd)});
    return Reply(request, "1", payload.Text(), user.id);
}

// The price comes from the server's rules, never from the request. Buy type 1 costs the item's
// price, buy type 4 costs 0, and other types are refused.
Answer WardrobeCommands::BuyItem(const CommandContext& context, const AccountRecord& user,
                                 const Request& request) {
    const std::string* text = request.Get("BuyItemIndex");
    const std::optional<int> index = text ? ParseInt32(*text) : std::nullopt;
    const ItemRule* item = index ? context.rules.FindItem(*index) : nullptr;
    if (item == nullptr) return Reply(request, "0", "", user.id);
    long long price = 0;
    if (item->buyType == 1) {
        // A negative price marks no valid sale here and must not reach the store as a charge. Zero
        // is accepted.
        if (item->price < 0) return Reply(request, "0", "", user.id);
        price = item->price;
    } else if (item->buyType != 4) {
        // Job rewards, first-come items and items everybody owns are not for sale.
        return Reply(request, "0", "", user.id);
    }
    long long jewels = 0;
    std::string result = "1";
    // The store reports ownership, balance and purchase in one outcome, so there is no separate
    // balance check here that could go stale before the charge.
    switch (context.store.BuyItem(user.id, item->index, price, context.Seconds(), &jewels)) {
        case BuyOutcome::Bought:
            break;
        case BuyOutcome::AlreadyOwned:
            // A retry of a purchase whose answer the client never saw: the same
            // record (nothing charged again), so the client catches up.
            result = "2";
            break;
        case BuyOutcome::NotEnoughJewels:
            return Reply(request, "0", "", user.id);
        default:
            return StoreFailure(user.id);
    }
    // Both "1" and "2" carry the item and the jewel count the store reported, so the client can
    // replace its own balance instead of calculating it.
    protocol::PayloadBuilder payload;
    payload.Record({std::to_string(item->index), std::to_string(jewels)});
    return Reply(request, result, payload.Text(), user.id);
}

}  // namespace server
