#pragma once
// Everything the game keeps. Each state change is one transaction in which the
// stored state, never the request, decides: a purchase, a reward or a mail
// claim that was already made changes nothing the second time.
//
// Implementations never throw; a database failure is StoreStatus::Failed (and
// a log line), which the commands turn into the generic error answer.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/store/StoreRecords.h"

namespace server {

struct TownEntry;
struct TownView;

// JewelLimit: paying would take the balance past the cap; nothing was paid or claimed.
enum class StoreStatus { Ok, NotFound, Refused, Failed, JewelLimit };

// The balance cap unless the settings name another; the client keeps jewels in 32 bits.
constexpr long long kDefaultMaxJewels = 2147483647;

struct LoginInput {
    std::string googleId;
    // Used only when the account is new.
    std::string nickName;
    std::string securityCode;
    long long startingJewels = 0;
    std::optional<MailInput> welcomeMail;
    std::function<int()> friendCodeSource;  // candidate codes; retried while taken
    // The key this login issues, unless the account is banned.
    int newLoginKey = 0;
    bool mayCreate = true;  // false: no new account is made (status Refused when there is none)
    long long now = 0;
};

struct LoginOutcome {
    StoreStatus status = StoreStatus::Failed;
    AccountRecord account;  // as stored after the login
    bool created = false;
    bool keyIssued = false;  // false for a banned account: its old key stays
};

enum class BuyOutcome { Bought, AlreadyOwned, NotEnoughJewels, NoAccount, Failed };

// Why a video reward was refused.
enum class VideoRefusal { None, DailyLimit, TooSoon };

// What a mail claim found besides the mails it collected now.
struct MailClaimExtras {
    std::vector<long long> alreadyCollected;  // asked ids of the user's mails collected before, in order
    std::vector<int> items;                   // the items of the "Item" mails of both lists, in order
};

struct VideoRewardInput {
    int jewels = 0;
    int perDay = 0;                    // paid videos per UTC day
    long long minIntervalSeconds = 0;  // a video cannot be watched faster
    long long now = 0;
    long long maxJewels = kDefaultMaxJewels;
};

struct JobStartInput {
    int albaIndex = 0;
    long long endTime = 0;
    int dailyLimit = 0;  // jobs started per UTC day
    long long now = 0;
};

struct JobEndInput {
    int albaIndex = 0;
    int jewels = 0;        // paid on collection
    int progressStep = 0;  // added to the job's counter
    int progressGoal = 0;  // the counter stops here and grants the reward item
    int rewardItem = -1;   // -1: none
    long long now = 0;
    long long maxJewels = kDefaultMaxJewels;
};

struct JobEndOutcome {
    int count = 0;  // the job's counter afterwards
    long long jewelsAfter = 0;
    int grantedItem = -1;
};

struct ContestEntryRecord {
    long long id = 0;
    long long userId = 0;  // the entry's owner; 0 for a house entry
    std::string nickName;  // the owner's nickname as stored now, or the house entry's name
    std::string costume;
    int likes = 0;
    bool house = false;  // one of the entries each season starts with; never prized
};

struct ContestRoundInput {
    int size = 4;        // entries dealt at most
    bool video = false;  // after a rewarded video: dealt while the vote lock runs, and sets no lock
    long long now = 0;
    int season = 0;  // the open season, whose entries are dealt
    // Rounds after a video, per user: at most this many a UTC day, and this far apart.
    int videoPerDay = 0;
    long long videoIntervalSeconds = 0;
};

// Why a round was refused, and when one may be dealt.
struct ContestRoundRefusal {
    enum class Reason { None, VoteLock, VideoDaily, VideoInterval };
    Reason reason = Reason::None;
    long long waitUntil = 0;
};

struct ContestVoteInput {
    long long entryId = 0;
    long long ownerId = 0;  // must be the entry's owner (0 for a house entry)
    long long lockEnd = 0;  // the vote lock a vote of a round without video sets
    long long now = 0;
    int season = 0;  // the open season: a round dealt in another counts nothing
};

struct ContestVoteOutcome {
    int rank = 0;  // 1..size: the entry's place by likes in its round when dealt (ties: dealt order)
    long long jewelsAfter = 0;
    long long voteLockEnd = 0;
    bool staleSeason = false;  // the round's season has closed: nothing was counted (status Ok)
};

// A contest season; seasons are numbered from 1 and only one is open at a time.
struct ContestSeasonRecord {
    int number = 0;
    long long startsAt = 0;
    long long endsAt = 0;
    bool closed = false;
};

struct HouseEntryInput {
    std::string name;
    std::string costume;
};

struct SeasonOpenInput {
    long long now = 0;
    long long lengthSeconds = 0;
    std::vector<HouseEntryInput> houseEntries;  // seeded into season 1 when it opens
};

struct SeasonCloseInput {
    int number = 0;  // the season to close; it must still be open
    long long now = 0;
    long long nextStartsAt = 0;
    long long nextEndsAt = 0;
    std::vector<HouseEntryInput> houseEntries;  // seeded into the next season
    // By place, first place first: the mail each leading player entry earns (none: no mail).
    // The store addresses it to the entry's owner.
    std::array<std::optional<MailInput>, 3> prizeMails;
};

struct SeasonCloseOutcome {
    std::vector<ContestEntryRecord> prized;  // the closed season's leading player entries, first place first
};

// Account transfer codes are kept as hashes only: the store never sees a code.
enum class TransferOutcome { Moved, NoSuchCode, Used, Expired, HasProgress, Failed };

struct TransferInput {
    std::string codeHash;
    std::string googleId;     // the device the account moves to
    int newLoginKey = 0;      // the moved account's key from now on
    int retiredLoginKey = 0;  // for a fresh account the new device held, which is set aside
    long long now = 0;
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    AccountRecord account;  // Moved: the account as stored afterwards
};

enum class FriendCodeOutcome { Accepted, OwnCode, AlreadyEntered, NoSuchCode, Failed };

struct FriendCodeInput {
    int code = 0;
    // Filled by the store: friendMail.from is the user's nickname, userMail.from the friend's.
    MailInput friendMail;
    MailInput userMail;
};

class Store {
  public:
    virtual ~Store() = default;

    // Ok while the database answers; for the load balancer's health check.
    virtual StoreStatus Ping() = 0;

    virtual LoginOutcome LoginAccount(const LoginInput& input) = 0;
    // Ok, NotFound or Failed.
    virtual StoreStatus GetAccount(long long userId, AccountRecord* out) = 0;
    virtual StoreStatus GetOwnedItems(long long userId, std::vector<int>* items) = 0;
    // (job index, counter) pairs.
    virtual StoreStatus GetJobCounts(long long userId, std::vector<std::pair<int, int>>* counts) = 0;
    // Jobs started on now's UTC day.
    virtual StoreStatus GetTodayJobCount(long long userId, long long now, int* count) = 0;
    // Refused while a job runs or once the day's limit is reached; *after is the account afterwards.
    virtual StoreStatus StartJob(long long userId, const JobStartInput& input, AccountRecord* after) = 0;
    // Refused unless that job runs and has ended; pays once. JewelLimit leaves the job to collect later.
    virtual StoreStatus EndJob(long long userId, const JobEndInput& input, JobEndOutcome* outcome) = 0;

    virtual StoreStatus ListCostumes(long long userId, std::vector<CostumeRecord>* out) = 0;
    // Refused when the user already keeps maxCostumes.
    virtual StoreStatus SaveCostume(long long userId, const std::string& costume, int maxCostumes,
                                    long long now, long long* newId) = 0;
    // NotFound when the user keeps no costume of that id.
    virtual StoreStatus DeleteCostume(long long userId, long long costumeId) = 0;
    // Refused while the entry lock runs (lock end after now); sets the lock to lockEnd.
    virtual StoreStatus EnterContest(long long userId, const std::string& costume, long long now,
                                     long long lockEnd, long long* entryId) = 0;
    // Deals up to input.size entries of the season as the user's vote round, in place of the
    // last one: never the user's own, never one the user voted on this season, the least
    // dealt first (at random among equals); each dealt entry counts one view. Refused (with
    // *refusal saying why) while the vote lock runs, unless input.video; a video round is
    // refused past the day's number or sooner than the interval after the last.
    virtual StoreStatus DealContestRound(long long userId, const ContestRoundInput& input,
                                         std::vector<ContestEntryRecord>* out,
                                         ContestRoundRefusal* refusal) = 0;
    // One like for an entry of the user's round, once per round. NotFound when the entry
    // (with that owner) is not in the round; Refused when the round was voted on already.
    // A round of a season other than input.season counts nothing (outcome->staleSeason).
    virtual StoreStatus VoteContest(long long userId, const ContestVoteInput& input,
                                    ContestVoteOutcome* outcome) = 0;
    // The leading entries of a season, most likes first; the earlier entry first on a tie.
    virtual StoreStatus ContestRanking(int season, int limit, std::vector<ContestEntryRecord>* out) = 0;
    // The open contest season. A database that has none opens season 1 from input.now, with
    // the house entries.
    virtual StoreStatus OpenContestSeason(const SeasonOpenInput& input, ContestSeasonRecord* out) = 0;
    // In one transaction: closes season input.number if it is still open, mails the prizes to
    // its leading player entries (house entries are passed over), keeps the first as the
    // season's winner and opens the next season with its house entries. Refused when that
    // season is not open (another request or process closed it first); nothing is sent then.
    virtual StoreStatus CloseContestSeason(const SeasonCloseInput& input, SeasonCloseOutcome* outcome) = 0;
    // The latest closed season and its winner (winner->id 0 when it had no player entry);
    // NotFound when no season has closed yet.
    virtual StoreStatus LastContestWinner(ContestSeasonRecord* season, ContestEntryRecord* winner) = 0;

    // price 0 unlocks without charge. An owned item is never charged again.
    virtual BuyOutcome BuyItem(long long userId, int itemIndex, long long price, long long now,
                               long long* jewelsAfter) = 0;
    // Refused past the daily number or sooner than the interval after the last paid video
    // (*refusal, when given, says which; the daily number first); JewelLimit when the pay
    // would pass input.maxJewels.
    virtual StoreStatus PayVideoReward(long long userId, const VideoRewardInput& input,
                                       long long* jewelsAfter, VideoRefusal* refusal = nullptr) = 0;

    // The user's mails neither collected nor read, oldest first.
    virtual StoreStatus ListMails(long long userId, std::vector<MailRecord>* out) = 0;
    // Collects those of the ids that are the user's, uncollected and not of kind "Mail";
    // each is paid once: a jewel mail its value, an "Item" mail its item (value: the item's
    // index), which the user owns from `now` on. *collected lists exactly those, in the
    // order asked. A jewel mail whose value would take the balance past maxJewels stays
    // uncollected; when that left every asked mail uncollected the status is JewelLimit.
    // *jewelsAfter is the balance afterwards, also when nothing was collected. *extras,
    // when given, names what a repeated claim would otherwise lose.
    virtual StoreStatus CollectMails(long long userId, const std::vector<long long>& ids, long long maxJewels,
                                     long long now, std::vector<long long>* collected, long long* jewelsAfter,
                                     MailClaimExtras* extras = nullptr) = 0;
    // Marks the user's plain letters (kind "Mail") among the ids read at `now`; a letter
    // keeps the time it was first read and is kept, only no longer listed. *read lists the
    // asked ids that are the user's plain letters, read now or before, in the order asked.
    virtual StoreStatus ReadMails(long long userId, const std::vector<long long>& ids, long long now,
                                  std::vector<long long>* read) = 0;
    virtual StoreStatus SendMail(long long userId, const MailInput& mail, long long* mailId) = 0;

    virtual StoreStatus SetNickName(long long userId, const std::string& nickName) = 0;
    virtual FriendCodeOutcome EnterFriendCode(long long userId, const FriendCodeInput& input) = 0;
    virtual StoreStatus SetBirth(long long userId, int year, int month) = 0;
    // Records a report; when the user's reports reach banThreshold, hack-bans until banUntil.
    virtual StoreStatus ReportHack(long long userId, const std::string& detail, long long now,
                                   int banThreshold, long long banUntil, bool* banned) = 0;

    virtual StoreStatus SetBan(long long userId, const std::string& reason) = 0;
    // Lifts the ban and the hack-ban and forgets the tampering reports.
    virtual StoreStatus ClearBans(long long userId) = 0;
    virtual StoreStatus SetHackBan(long long userId, long long until) = 0;

    // Makes codeHash the user's one live transfer code until expiresAt; a code
    // issued before and not used stops working. Codes long past their end are forgotten.
    virtual StoreStatus IssueTransferCode(long long userId, const std::string& codeHash, long long expiresAt,
                                          long long now) = 0;
    // Moves the code's account to input.googleId and ends its old device's
    // session (a new login key), once per code. A fresh account the new
    // device held is set aside (unreachable by any sign-in); one with
    // progress refuses the move and leaves the code unused.
    virtual TransferResult UseTransferCode(const TransferInput& input) = 0;

    // The town, when the database keeps it for every process on it (PostgreSQL):
    // SharesTown() is true and the two calls below stand in for the process's
    // own TownPresence, with the same answers. Otherwise the town is in memory.
    virtual bool SharesTown() const { return false; }
    // Stores entry as its player's latest report at now and fills *view with it
    // and at most maxOthers others present at now, nearest first.
    virtual StoreStatus ReportTown(const TownEntry& entry, double now, std::size_t maxOthers,
                                   TownView* view) = 0;
    // Players in the town at now.
    virtual StoreStatus CountTown(double now, std::size_t* count) = 0;

    // Rates counted in the database for every process on it (PostgreSQL); otherwise each
    // process counts its own in memory (server/limits).
    virtual bool SharesRates() const { return false; }
    // Counts one event of `kind` for `key` at `now` unless the key already has `limit`
    // events within the last windowSeconds; *taken says whether it was counted.
    virtual StoreStatus TakeRate(const std::string& kind, const std::string& key, int limit,
                                 double windowSeconds, double now, bool* taken) = 0;
    // Takes back the latest event of `kind` for `key`, for an attempt that did not happen.
    virtual StoreStatus GiveBackRate(const std::string& kind, const std::string& key) = 0;
    // A wrong secret of `kind` for `key` at `now`, as KeyFailureGuard::NoteFailure counts it
    // (before wrong ones a minute, then delays from firstDelayMs doubling up to longestDelayMs,
    // until a minute passes without one): *delayMs is how late its answer goes out.
    virtual StoreStatus NoteKeyFailure(const std::string& kind, const std::string& key, int before,
                                       long long firstDelayMs, long long longestDelayMs, double now,
                                       long long* delayMs) = 0;
};

}  // namespace server
