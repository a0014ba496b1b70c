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

enum class StoreStatus { Ok, NotFound, Refused, Failed };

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

    virtual StoreStatus ListCostumes(long long userId, std::vector<CostumeRecord>* out) = 0;
    // Refused when the user already keeps maxCostumes.
    virtual StoreStatus SaveCostume(long long userId, const std::string& costume, int maxCostumes,
                                    long long now, long long* newId) = 0;
    // NotFound when the user keeps no costume of that id.
    virtual StoreStatus DeleteCostume(long long userId, long long costumeId) = 0;
    // Refused while the entry lock runs (lock end after now); sets the lock to lockEnd.
    virtual StoreStatus EnterContest(long long userId, const std::string& costume, long long now,
                                     long long lockEnd, long long* entryId) = 0;

    // price 0 unlocks without charge. An owned item is never charged again.
    virtual BuyOutcome BuyItem(long long userId, int itemIndex, long long price, long long now,
                               long long* jewelsAfter) = 0;
    // Refused past the daily number or sooner than the interval after the last paid video.
    virtual StoreStatus PayVideoReward(long long userId, const VideoRewardInput& input,
                                       long long* jewelsAfter) = 0;

    // The user's uncollected mails, oldest first.
    virtual StoreStatus ListMails(long long userId, std::vector<MailRecord>* out) = 0;
    // Collects those of the ids that are the user's, uncollected and not of kind "Mail";
    // each is paid once. *collected lists exactly those, in the order asked.
    virtual StoreStatus CollectMails(long long userId, const std::vector<long long>& ids,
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
