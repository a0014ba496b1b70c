#pragma once
// The Store on one SQLite connection. Every state change runs in its own
// BEGIN IMMEDIATE transaction with conditional updates, so concurrent and
// replayed requests on other connections see the state and not the request.

#include <memory>
#include <string>

#include "server/store/Store.h"
#include "server/store/sqlite/SqliteDatabase.h"

namespace server {

class SqliteStore : public Store {
  public:
    // Opens (creating if need be) and migrates the file.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error);

    LoginOutcome LoginAccount(const LoginInput& input) override;
    StoreStatus GetAccount(long long userId, AccountRecord* out) override;
    StoreStatus GetOwnedItems(long long userId, std::vector<int>* items) override;
    StoreStatus GetJobCounts(long long userId, std::vector<std::pair<int, int>>* counts) override;
    StoreStatus GetTodayJobCount(long long userId, long long now, int* count) override;
    StoreStatus StartJob(long long userId, const JobStartInput& input, AccountRecord* after) override;
    StoreStatus EndJob(long long userId, const JobEndInput& input, JobEndOutcome* outcome) override;

    StoreStatus ListCostumes(long long userId, std::vector<CostumeRecord>* out) override;
    StoreStatus SaveCostume(long long userId, const std::string& costume, int maxCostumes, long long now,
                            long long* newId) override;
    StoreStatus DeleteCostume(long long userId, long long costumeId) override;
    StoreStatus EnterContest(long long userId, const std::string& costume, long long now, long long lockEnd,
                             long long* entryId) override;
    StoreStatus DealContestRound(long long userId, const ContestRoundInput& input,
                                 std::vector<ContestEntryRecord>* out) override;
    StoreStatus VoteContest(long long userId, const ContestVoteInput& input,
                            ContestVoteOutcome* outcome) override;
    StoreStatus ContestRanking(int limit, std::vector<ContestEntryRecord>* out) override;

    BuyOutcome BuyItem(long long userId, int itemIndex, long long price, long long now,
                       long long* jewelsAfter) override;
    StoreStatus PayVideoReward(long long userId, const VideoRewardInput& input,
                               long long* jewelsAfter) override;

    StoreStatus ListMails(long long userId, std::vector<MailRecord>* out) override;
    StoreStatus CollectMails(long long userId, const std::vector<long long>& ids, long long maxJewels,
                             std::vector<long long>* collected, long long* jewelsAfter) override;
    StoreStatus SendMail(long long userId, const MailInput& mail, long long* mailId) override;

    StoreStatus SetNickName(long long userId, const std::string& nickName) override;
    FriendCodeOutcome EnterFriendCode(long long userId, const FriendCodeInput& input) override;
    StoreStatus SetBirth(long long userId, int year, int month) override;
    StoreStatus ReportHack(long long userId, const std::string& detail, long long now, int banThreshold,
                           long long banUntil, bool* banned) override;

    StoreStatus SetBan(long long userId, const std::string& reason) override;
    StoreStatus ClearBans(long long userId) override;
    StoreStatus SetHackBan(long long userId, long long until) override;

  private:
    explicit SqliteStore(std::unique_ptr<SqliteDatabase> database) : m_Db(std::move(database)) {}

    // Inside a transaction: one account row by id or by Google id.
    StoreStatus ReadAccount(long long userId, AccountRecord* out);
    StoreStatus ReadAccountByGoogleId(const std::string& googleId, AccountRecord* out);
    bool InsertMail(long long userId, const MailInput& mail, long long* mailId);
    // One UPDATE of a single account row inside its own transaction; NotFound when no row changed.
    template <typename... Values>
    StoreStatus UpdateAccount(const char* sql, const Values&... values);

    std::unique_ptr<SqliteDatabase> m_Db;
};

}  // namespace server
