/*
 * Signs devices in and packs account data into answers, mostly through the store. Login checks the
 * device id, draws a random key and security code, and lets one store call find or create the
 * account. The resulting account goes to SignInAnswer, which answers bans first and otherwise
 * joins the account, its owned items and its job counters into one record. OwnedItemsList and
 * JobCountsList follow the slot order of the rule tables, so a value's place in the list tells
 * which item or job it belongs to.
 */
#include "server/commands/AccountCommands.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"
#include "protocol/Answer.h"
#include "server/commands/JobCommands.h"
#include "server/commands/SecureRandom.h"
#include "server/core/ClientAddress.h"
#include "server/limits/SharedRate.h"
#include "server/rules/TextRules.h"

namespace server {
namespace {

constexpr std::size_t kMaxGoogleIdBytes = 128;
// Shown by the client as it stands; the sign-in request does not say the player's language.
constexpr const char* kNoNewAccountText =
    "지금은 새 계정을 만들 수 없습니다. 나중에 다시 시도해 주세요. New accounts cannot be made right now; "
    "please try again later.";

// Keeps three decimals, so 1700000000.5 becomes "1700000000.500".
std::string FormatServerTime(double now) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", now);
    return text;
}

// The nickname a new account starts with: what the client sent if it passes the
// nickname rules, else a neutral one (refusing would leave the player stuck at sign-in).
std::string StartingNickName(const CommandContext& context, const Request& request) {
    // The order matters: GoogleUserNickName is looked at only when UserNickName is missing or
    // fails the rules.
    for (const char* field : {"UserNickName", "GoogleUserNickName"}) {
        const std::string* name = request.Get(field);
        if (name != nullptr && IsAcceptableNickName(*name, context.rules)) return *name;
    }
    return "Guest";
}

}  // namespace

// Writes 1 or 0 per slot, and an empty slot still writes 0 so that later items keep their place.
// With slots for item 0, nothing and item 2, none owned from the start, an owned list of {2} gives
// "0,0,1".
std::string AccountCommands::OwnedItemsList(const GameRules& rules, const std::vector<int>& owned) {
    const std::unordered_set<int> ownedSet(owned.begin(), owned.end());
    std::string list;
    bool first = true;
    for (const std::optional<ItemRule>& slot : rules.ItemSlots()) {
        if (!first) list += ',';
        first = false;
        // Items whose buy type is owned from the start count as owned even when the account's list
        // lacks them.
        const bool isOwned =
            slot && (ownedSet.count(slot->index) > 0 || GameRules::OwnedFromStart(slot->buyType));
        list += isOwned ? '1' : '0';
    }
    return list;
}

std::string AccountCommands::JobCountsList(const GameRules& rules,
                                           const std::vector<std::pair<int, int>>& counts) {
    const std::unordered_map<int, int> byJob(counts.begin(), counts.end());
    std::string list;
    bool first = true;
    for (const std::optional<int>& slot : rules.JobSlots()) {
        if (!first) list += ',';
        first = false;
        // An empty slot and a job without a counter both end up at end() and write 0. Slots for
        // job 1, nothing and job 3 with the counts {3, 5} give "0,0,5".
        const auto found = slot ? byJob.find(*slot) : byJob.end();
        list += std::to_string(found == byJob.end() ? 0 : found->second);
    }
    return list;
}

// Accepts 1 to 128 bytes of storable text; the length is in bytes, not characters. The result is
// the pointer request.Get gave, not a copy, so Login copies the text into its input.
const std::string* AccountCommands::DeviceId(const Request& request) {
    const std::string* googleId = request.Get("GoogleID");
    if (googleId == nullptr || googleId->empty() || googleId->size() > kMaxGoogleIdBytes ||
        !IsStorableText(*googleId)) {
        return nullptr;
    }
    return googleId;
}

Answer AccountCommands::Login(const CommandContext& context, const Request& request) {
    const std::string* googleId = DeviceId(request);
    if (googleId == nullptr) return Reply(request, "0", "", -1);
    // Both random values are drawn before the rate limit and the store are touched, so a failing
    // generator uses up no slot and changes no account.
    const std::optional<int> key = RandomLoginKey();
    const std::optional<std::string> securityCode = RandomHex(8);
    if (!key || !securityCode) {
        base::LogError("login: the random generator failed");
        return StoreFailure(-1);
    }

    LoginInput input;
    input.googleId = *googleId;
    input.nickName = StartingNickName(context, request);
    input.securityCode = *securityCode;
    input.startingJewels = context.economy.startingJewels;
    if (context.economy.welcomeMailJewels > 0) {
        MailInput mail;
        mail.from = "Stylist";
        mail.to = input.nickName;
        mail.kind = "Welcome";
        mail.message = "환영합니다! Welcome!";
        mail.value = context.economy.welcomeMailJewels;
        mail.sendTime = context.Seconds();
        input.welcomeMail = mail;
    }
    // A failed draw yields 0 in place of a friend code.
    input.friendCodeSource = [] { return RandomFriendCode().value_or(0); };
    input.newLoginKey = *key;
    input.now = context.Seconds();

    // A slot for a new account is taken first and given back when the login finds its account.
    const std::string group = AddressGroup(request.clientAddress);
    bool slotTaken = false;
    if (context.limits != nullptr) {
        // Only the store can tell whether the account exists, so the slot has to be taken before
        // the call. Without a free slot the login still goes ahead, but with mayCreate false.
        // Without limits mayCreate keeps its default.
        slotTaken = TakeRate(context.store, context.limits->newAccounts, "new_accounts", group, context.now);
        input.mayCreate = slotTaken;
    }
    const LoginOutcome outcome = context.store.LoginAccount(input);
    // Only a login that really created an account keeps its slot; a known account, a refusal and a
    // database failure all return it. Without this, repeated sign-ins of existing players would
    // use up the allowance of their address group.
    if (slotTaken && !(outcome.status == StoreStatus::Ok && outcome.created))
        GiveBackRate(context.store, context.limits->newAccounts, "new_accounts", group);
    if (outcome.status == StoreStatus::Refused) return Answer{"error", "0", kNoNewAccountText, -1};
    if (outcome.status != StoreStatus::Ok) return StoreFailure(-1);
    if (outcome.created) base::LogInfo("login: new account ", outcome.account.id);
    return SignInAnswer(context, request, outcome.account);
}

Answer AccountCommands::SignInAnswer(const CommandContext& context, const Request& request,
                                     const AccountRecord& account) {
    // Bans are answered before the item and job lists are read. These answers carry their own
    // command name instead of the request's. A timed ban is over once the clock reaches
    // hackBanUntil.
    if (account.banned) return Answer{"banuser", "1", account.banReason, account.id};
    if (account.hackBanUntil > context.Seconds()) return Answer{"hackbantime", "1", "", account.id};

    std::vector<int> owned;
    std::vector<std::pair<int, int>> jobs;
    // If either list cannot be read, the whole sign-in fails, so the client never gets a record
    // with an incomplete list.
    if (context.store.GetOwnedItems(account.id, &owned) != StoreStatus::Ok ||
        context.store.GetJobCounts(account.id, &jobs) != StoreStatus::Ok) {
        return StoreFailure(account.id);
    }

    protocol::PayloadBuilder payload;
    // The fields have no names, only positions, so adding, dropping or swapping one shifts the
    // rest. The empty eighth field keeps the job counters in ninth place.
    payload.Record({
        account.nickName,
        std::to_string(account.id),
        std::to_string(account.friendCode),
        account.securityCode,
        std::to_string(account.loginKey),
        std::to_string(account.jewels),
        OwnedItemsList(context.rules, owned),
        "",
        JobCountsList(context.rules, jobs),
        std::to_string(account.albaIndex),
        std::to_string(account.albaEndTime),
        FormatServerTime(context.now),
        std::to_string(context.economy.contestPrizeItem),
        std::to_string(JobCommands::TodayAlbaCnt(context, account)),
        context.economy.clientVersion,
        std::to_string(account.uploadLockEnd),
        std::to_string(account.voteLockEnd),
        std::to_string(account.birthYear),
        std::to_string(account.birthMonth),
    });
    return Reply(request, "1", payload.Text(), account.id);
}

Answer AccountCommands::GetCharInfo(const CommandContext& context, const AccountRecord& user,
                                    const Request& request) {
    std::vector<CostumeRecord> costumes;
    if (context.store.ListCostumes(user.id, &costumes) != StoreStatus::Ok) return StoreFailure(user.id);
    protocol::PayloadBuilder payload;
    // An account without costumes gets result "1" and a payload without records, not an error.
    for (const CostumeRecord& costume : costumes)
        payload.Record({std::to_string(costume.id), costume.costume});
    return Reply(request, "1", payload.Text(), user.id);
}

}  // namespace server
