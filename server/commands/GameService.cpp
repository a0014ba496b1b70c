/*
 * Takes each game request to its command handler and checks the session on the way. Handle turns
 * exceptions into the generic error around HandleChecked, which sends the two sign-in commands
 * straight on and runs the others from kCommands only after the key and ban checks. The factory at
 * the end loads the rules once and gives each handler it makes a store connection of its own,
 * while the rules and rate limits are shared by all of them.
 */
#include "server/commands/GameService.h"

#include <openssl/crypto.h>

#include <chrono>
#include <exception>

#include "base/Log.h"
#include "server/commands/AccountCommands.h"
#include "server/commands/AdsCommands.h"
#include "server/commands/CommandContext.h"
#include "server/commands/ContestCommands.h"
#include "server/commands/JobCommands.h"
#include "server/commands/MailCommands.h"
#include "server/commands/ProfileCommands.h"
#include "server/commands/TownCommands.h"
#include "server/commands/TransferCommands.h"
#include "server/commands/WardrobeCommands.h"
#include "server/core/ClientAddress.h"
#include "server/core/GenericError.h"
#include "server/limits/SharedRate.h"
#include "server/rules/GameRulesLoader.h"
#include "server/rules/TextRules.h"
#include "server/store/OpenStore.h"

namespace server {
namespace {

using SessionCommand = Answer (*)(const CommandContext&, const AccountRecord&, const Request&);

// All session commands share one signature, so HandleChecked can do the account, key and ban
// checks once for the whole table.
struct CommandEntry {
    const char* name;
    SessionCommand run;
};

// Commands that need a signed-in user. A name not listed here gets the generic error.
constexpr CommandEntry kCommands[] = {
    {"getcharinfo", &AccountCommands::GetCharInfo},
    {"savecostume", &WardrobeCommands::SaveCostume},
    {"deletecostume", &WardrobeCommands::DeleteCostume},
    {"uploadcontest", &WardrobeCommands::UploadContest},
    {"buyitem", &WardrobeCommands::BuyItem},
    {"adsreward", &AdsCommands::AdsReward},
    {"getcontestcostume", &ContestCommands::GetContestCostume},
    {"contestvote", &ContestCommands::ContestVote},
    {"contestranking", &ContestCommands::ContestRanking},
    {"startalba", &JobCommands::StartAlba},
    {"endalba", &JobCommands::EndAlba},
    {"getmaillist", &MailCommands::GetMailList},
    {"getmailboxreward", &MailCommands::GetMailBoxReward},
    {"readmail", &MailCommands::ReadMail},
    {"changenickname", &ProfileCommands::ChangeNickName},
    {"recomfriend", &ProfileCommands::RecomFriend},
    {"inputbirth", &ProfileCommands::InputBirth},
    {"reporthack", &ProfileCommands::ReportHack},
    {"reportmypos", &TownCommands::ReportMyPos},
    {"gettransfercode", &TransferCommands::GetTransferCode},
};

// The id is -1 when no account could be determined, else the account the request named.
Answer KeyError(long long userId) {
    return Answer{"keyerror", "0", "", userId};
}

// A handler that only answers the generic error: used when a thread's database
// connection cannot be opened, so the front still answers every request.
class UnavailableHandler : public RequestHandler {
  public:
    Answer Handle(const Request&) override { return GenericErrorAnswer(); }
    bool Healthy() override { return false; }
};

}  // namespace

// An empty clock is replaced by SystemNow. The limits may be null; a wrong key is then answered
// without a delay, and handlers see a null pointer in their context.
GameService::GameService(std::unique_ptr<Store> store, std::shared_ptr<const GameRules> rules,
                         EconomySettings economy, Clock clock, std::shared_ptr<RateLimits> limits)
    : m_Store(std::move(store)),
      m_Rules(std::move(rules)),
      m_Economy(std::move(economy)),
      m_Clock(clock ? std::move(clock) : Clock(&GameService::SystemNow)),
      m_Limits(std::move(limits)) {}

double GameService::SystemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

bool GameService::Healthy() {
    return m_Store->Ping() == StoreStatus::Ok;
}

std::vector<std::string> GameCommandNames() {
    // These two are dispatched by hand in HandleChecked and are not in kCommands. Another command
    // handled outside the table must be added here too, or the list will lack it.
    std::vector<std::string> names = {"login", "usetransfercode"};
    for (const CommandEntry& entry : kCommands) names.emplace_back(entry.name);
    return names;
}

Answer GameService::Handle(const Request& request) {
    try {
        return HandleChecked(request);
    } catch (const std::exception& error) {
        base::LogError("command ", request.select, " failed: ", error.what());
    } catch (...) {
        base::LogError("command ", request.select, " failed");
    }
    return GenericErrorAnswer();
}

Answer GameService::HandleChecked(const Request& request) {
    // The clock is read once, so every time check that uses the context sees the same instant. The
    // context only refers to the service's members and must not outlive the call.
    const CommandContext context{*m_Store, *m_Rules, m_Economy, m_Clock(), m_Limits.get()};
    if (request.select == "login") return AccountCommands::Login(context, request);
    // Like a sign-in, a transfer comes from a device without a session.
    if (request.select == "usetransfercode") return TransferCommands::UseTransferCode(context, request);

    SessionCommand run = nullptr;
    // The loop does not stop at a match, so if a name were listed twice the later entry would win.
    for (const CommandEntry& entry : kCommands) {
        if (request.select == entry.name) run = entry.run;
    }
    // An unknown command ends here, before the store is asked for anything.
    if (run == nullptr) return GenericErrorAnswer();

    // The session: the account named by UserIDLoginKey with the key of its latest login.
    const std::string* idText = request.Get("UserIDLoginKey");
    const std::string* keyText = request.Get("LoginKey");
    const std::optional<long long> userId = idText ? ParseInt64(*idText) : std::nullopt;
    const std::optional<int> key = keyText ? ParseInt32(*keyText) : std::nullopt;
    // A missing field, text that is not a number and an id of 0 or less are all answered alike,
    // without a store call.
    if (!userId || *userId <= 0 || !key) return KeyError(-1);
    AccountRecord user;
    // An unknown account gets the same command name as a wrong key. A database failure gets the
    // generic error instead, since it says nothing about whether the session is valid.
    switch (m_Store->GetAccount(*userId, &user)) {
        case StoreStatus::Ok:
            break;
        case StoreStatus::NotFound:
            return KeyError(-1);
        default:
            return StoreFailure(*userId);
    }
    const int given = *key;
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not show how
    // much of a guess was right. It reads sizeof given bytes from both sides, so loginKey must
    // stay as wide as an int.
    if (CRYPTO_memcmp(&given, &user.loginKey, sizeof given) != 0) {
        Answer refused = KeyError(user.id);
        if (m_Limits) {
            // The failure is counted for the address group and the account, and the result is
            // passed on as the answer's delay.
            refused.delay = NoteKeyFailure(*m_Store, m_Limits->keyFailures,
                                           AddressGroup(request.clientAddress), user.id, context.now);
        }
        return refused;
    }
    // A request about another account than the session's is refused the same way.
    const std::string* named = request.Get("UserID");
    // The texts are compared, not the numbers: "07" does not match "7". A request without UserID
    // passes.
    if (named != nullptr && *named != *idText) return KeyError(user.id);

    // Bans are checked on each command, not just at sign-in, so a ban also stops a session that is
    // already running. Coming after the key check, the reason is shown only to a caller with the
    // right key.
    if (user.banned) return Answer{"banuser", "1", user.banReason, user.id};
    if (user.hackBanUntil > context.Seconds()) return Answer{"hackbantime", "1", "", user.id};
    return run(context, user, request);
}

// Returns an empty function when the rules or the database cannot be loaded, so the caller must
// test it before use.
std::function<std::unique_ptr<RequestHandler>()> MakeGameHandlerFactory(const ServerSettings& settings,
                                                                        std::string* error) {
    const std::string badWords =
        settings.badWords.empty() ? DefaultBadWordsFile(settings.gameTables) : settings.badWords;
    std::shared_ptr<const GameRules> rules = LoadGameRules(settings.gameTables, badWords, error);
    if (rules == nullptr) return {};
    // Opening once here creates and migrates the file and reports a bad setting at start-up.
    if (OpenStore(settings.database, error) == nullptr) return {};
    const std::string database = settings.database;
    const EconomySettings economy = settings.economy;
    // Created once outside the lambda, so that all handlers count against the same limits.
    auto limits = std::make_shared<RateLimits>(settings.rates);
    // Everything is captured by value, so the factory does not depend on the settings object
    // staying alive.
    return [rules, database, economy, limits]() -> std::unique_ptr<RequestHandler> {
        std::string why;
        std::unique_ptr<Store> store = OpenStore(database, &why);
        // A connection that fails later, after start-up, gives a working handler that reports
        // itself unhealthy, not a null pointer.
        if (store == nullptr) {
            base::LogError("game: ", why);
            return std::make_unique<UnavailableHandler>();
        }
        return std::make_unique<GameService>(std::move(store), rules, economy, GameService::Clock(), limits);
    };
}

}  // namespace server
