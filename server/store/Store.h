#pragma once
// Everything the game keeps. Each state change is one transaction in which the
// stored state, never the request, decides: a purchase, a reward or a mail
// claim that was already made changes nothing the second time.
//
// Implementations never throw; a database failure is StoreStatus::Failed (and
// a log line), which the commands turn into the generic error answer.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/store/StoreRecords.h"

namespace server {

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
    long long userId = 0;  // the entry's owner
    std::string nickName;  // the owner's nickname as stored now
    std::string costume;
    int likes = 0;
};

struct ContestRoundInput {
    int size = 4;        // entries dealt at most
    bool video = false;  // after a rewarded video: dealt while the vote lock runs, and sets no lock
    long long now = 0;
};

struct ContestVoteInput {
    long long entryId = 0;
    long long ownerId = 0;  // must be the entry's owner
    long long lockEnd = 0;  // the vote lock a vote of a round without video sets
    long long now = 0;
};

struct ContestVoteOutcome {
    int rank = 0;  // 1..size: the entry's place by likes in its round when dealt (ties: dealt order)
    long long jewelsAfter = 0;
    long long voteLockEnd = 0;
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
    // Deals up to input.size random entries of other users as the user's vote round, in
    // place of the last one. Refused while the vote lock runs, unless input.video.
    virtual StoreStatus DealContestRound(long long userId, const ContestRoundInput& input,
                                         std::vector<ContestEntryRecord>* out) = 0;
    // One like for an entry of the user's round, once per round. NotFound when the entry
    // (with that owner) is not in the round; Refused when the round was voted on already.
    virtual StoreStatus VoteContest(long long userId, const ContestVoteInput& input,
                                    ContestVoteOutcome* outcome) = 0;
    // The leading entries, most likes first; the earlier entry first on a tie.
    virtual StoreStatus ContestRanking(int limit, std::vector<ContestEntryRecord>* out) = 0;

    // price 0 unlocks without charge. An owned item is never charged again.
    virtual BuyOutcome BuyItem(long long userId, int itemIndex, long long price, long long now,
                               long long* jewelsAfter) = 0;
    // Refused past the daily number or sooner than the interval after the last paid video;
    // JewelLimit when the pay would pass input.maxJewels.
    virtual StoreStatus PayVideoReward(long long userId, const VideoRewardInput& input,
                                       long long* jewelsAfter) = 0;

    // The user's uncollected mails, oldest first.
    virtual StoreStatus ListMails(long long userId, std::vector<MailRecord>* out) = 0;
    // Collects those of the ids that are the user's, uncollected and not of kind "Mail";
    // each is paid once. *collected lists exactly those, in the order asked. A mail whose
    // value would take the balance past maxJewels stays uncollected; when that left every
    // asked mail uncollected the status is JewelLimit.
    virtual StoreStatus CollectMails(long long userId, const std::vector<long long>& ids, long long maxJewels,
                                     std::vector<long long>* collected, long long* jewelsAfter) = 0;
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
};

}  // namespace server
